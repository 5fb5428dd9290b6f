/*
 * Builds the lines shown about an element from its own data and from a look at its file. The
 * missing notice comes first, and the file size is given only when the file is present.
 */
#include "shell/ElementInfoText.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

#include "env/Paths.h"
#include "env/StringUtil.h"
#include "model/ElementFileFacts.h"
#include "model/ImageElement.h"
#include "res/Strings.h"
#include "shell/QtText.h"

namespace pelio {

namespace {

QString Line(std::string_view text, const QString& arg) {
  return QString::fromStdString(FillIn(text, arg.toStdString()));
}

QString LengthText(long long ms) {
  // Rounds to tenths before splitting, so a carry reaches the minutes: 59960 ms gives 600 tenths
  // and reads "1:00.0", not "0:60.0".
  const long long tenths = (ms + 50) / 100;
  return QStringLiteral("%1:%2.%3")
      .arg(tenths / 600)
      .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
      .arg(tenths % 10);
}

}  // namespace

QString ElementInfoText(const CElement& element) {
  const ElementFileFacts facts = ExamineElementFile(element);
  const QString path = QDir::toNativeSeparators(QString::fromStdString(element.GetFileName()));
  QStringList lines;
  if (!facts.present) lines << Q(str::LibInfoMissing);
  lines << Line(str::LibInfoFile, path);
  if (element.IsImage()) {
    // The IsImage test above is what makes this cast valid.
    const auto& image = static_cast<const CImageElement&>(element);
    lines << Q(str::LibInfoImage);
    lines << Line(str::LibInfoPictureSize, QStringLiteral("%1 × %2").arg(image.GetWidth()).arg(image.GetHeight()));
  } else {
    lines << Q(str::LibInfoSound);
    lines << Line(str::LibInfoSoundLength,
                  facts.soundMs ? LengthText(*facts.soundMs) : Q(str::LibInfoUnknownLength));
  }
  if (facts.present) {
    const QLocale locale;
    const auto bytes = static_cast<qint64>(facts.bytes);
    QString size = Line(str::LibInfoBytes, locale.toString(bytes));
    // From 1024 bytes on, the rounded size leads and the exact count follows in brackets; below
    // that the count stands alone.
    if (bytes >= 1024) size = locale.formattedDataSize(bytes) + QStringLiteral(" (") + size + QLatin1Char(')');
    lines << Line(str::LibInfoFileSize, size);
  }
  return lines.join(QLatin1Char('\n'));
}

QString ElementFolder(const CElement& element) {
  return QDir::toNativeSeparators(QString::fromStdString(FolderOf(element.GetFileName())));
}

}  // namespace pelio
