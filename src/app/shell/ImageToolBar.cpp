#include "shell/ImageToolBar.h"

#include <QAction>
#include <QIcon>
#include <QToolButton>

#include "shell/CommandTable.h"
#include "shell/QtText.h"

// The pictures (drawn at build time from their SVG sources) live in the static library;
// their registration must be pulled in by name.
static void InitAppResources() {
  Q_INIT_RESOURCE(toolbar_pictures);
}

namespace pelio {

void EnsureAppPictures() {
  static const bool done = (InitAppResources(), true);
  (void)done;
}

namespace {

QPixmap LoadPicture(const QString& folder, const QString& name) {
  QPixmap p(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  if (!p.isNull() && p.size() != QSize(CImageToolBar::kImageSize, CImageToolBar::kImageSize))
    p = p.scaled(CImageToolBar::kImageSize, CImageToolBar::kImageSize, Qt::IgnoreAspectRatio,
                 Qt::SmoothTransformation);
  return p;
}

}  // namespace

CImageToolBar::CImageToolBar(const QString& title, int barId, QWidget* parent)
    : QToolBar(title, parent), barId_(barId) {
  EnsureAppPictures();
  setObjectName(QStringLiteral("Bar-%1").arg(barId));
  setAllowedAreas(Qt::TopToolBarArea);
  setMovable(true);
  setFloatable(true);
  setIconSize(QSize(kImageSize, kImageSize));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

bool CImageToolBar::Fill(std::span<const int> rows, const std::map<int, QAction*>& actions,
                         const QString& pictureFolder) {
  struct Button {
    QAction* action;
    QIcon icon;
  };
  std::vector<Button> buttons;
  for (int id : rows) {
    if (id == 0) {
      buttons.push_back({nullptr, {}});
      continue;
    }
    const CommandInfo* info = CCommandTable::Find(id);
    auto it = actions.find(id);
    if (!info || info->picture.empty() || it == actions.end()) return false;
    const QString name = Q(info->picture);
    QPixmap normal = LoadPicture(pictureFolder, name);
    QPixmap disabled = LoadPicture(pictureFolder, name + QStringLiteral("_disabled"));
    if (normal.isNull() || disabled.isNull()) return false;
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(normal, QIcon::Active);
    icon.addPixmap(disabled, QIcon::Disabled);
    buttons.push_back({it->second, icon});
  }
  // Every picture is there: only now the buttons go in, all at once.
  for (auto& b : buttons) {
    if (!b.action) {
      addSeparator();
      continue;
    }
    b.action->setIcon(b.icon);
    b.action->setIconVisibleInMenu(false);
    addAction(b.action);
  }
  return true;
}

void CImageToolBar::SetButtonTextByCommand(int id, const QString& text) {
  for (QAction* a : actions())
    if (a->data().toInt() == id) a->setIconText(text);
}

}  // namespace pelio
