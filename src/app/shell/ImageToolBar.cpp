#include "shell/ImageToolBar.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QToolButton>

#include "shell/CommandTable.h"
#include "shell/DeferredIcon.h"
#include "shell/QtText.h"
#include "shell/ToolbarPixels.h"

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

bool IsBuiltInFolder(const QString& folder) {
  return folder == QLatin1String(CImageToolBar::kBuiltInPictures);
}

// The compiled-in pixels of a built-in picture, or none.
const std::uint32_t* BuiltInPixels(const QString& folder, const QString& name) {
  return IsBuiltInFolder(folder) ? FindToolbarPixels(name.toStdString()) : nullptr;
}

QPixmap LoadPicture(const QString& folder, const QString& name) {
  constexpr int kSize = CImageToolBar::kImageSize;
  if (const std::uint32_t* pixels = BuiltInPixels(folder, name))
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels), kSize, kSize,
                                     kSize * int(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied));
  QPixmap p(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  if (!p.isNull() && p.size() != QSize(CImageToolBar::kImageSize, CImageToolBar::kImageSize))
    p = p.scaled(CImageToolBar::kImageSize, CImageToolBar::kImageSize, Qt::IgnoreAspectRatio,
                 Qt::SmoothTransformation);
  return p;
}

// Whether the picture is there and names a picture, read from its header alone.
bool PictureReadable(const QString& folder, const QString& name) {
  if (BuiltInPixels(folder, name)) return true;
  QImageReader reader(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "png");
  return reader.canRead();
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
    if (!PictureReadable(pictureFolder, name) || !PictureReadable(pictureFolder, name + QStringLiteral("_disabled")))
      return false;
    // Each picture is decoded when a button first shows it: an enabled button never
    // needs its disabled picture, nor a disabled one its normal picture.
    QIcon icon = DeferredIcon({[pictureFolder, name] {
                                 const QPixmap normal = LoadPicture(pictureFolder, name);
                                 QIcon built;
                                 built.addPixmap(normal, QIcon::Normal);
                                 built.addPixmap(normal, QIcon::Active);
                                 return built;
                               },
                               [pictureFolder, name] {
                                 QIcon built;
                                 built.addPixmap(LoadPicture(pictureFolder, name + QStringLiteral("_disabled")),
                                                 QIcon::Disabled);
                                 return built;
                               }});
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
