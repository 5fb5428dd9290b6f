// Build step of the editor: draws each toolbar picture (SVG) once into a 24 x 24 PNG and
// writes the resource list for them, so the editor starts without Qt's SVG machinery.
// The same pictures also go into OUT_DIR/toolbar_pixels.cpp as the premultiplied pixels a
// PNG of them decodes to, which the toolbars show without decoding anything.
//   pelio_render_icons OUT_DIR QRC_NAME PICTURE.svg...
//   pelio_render_icons --app-icon ICON.svg OUT_DIR QRC_NAME SIZE...  (the application icon)
// A picture that cannot be drawn here (no SVG image plugin) is left out of the list with
// a warning; the toolbar button that needs it then shows no picture.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int kImageSize = 24;

// The SVG drawn at its natural size, scaled only when the picture is not 24 x 24.
QImage Render(const QString& svg) {
  QImageReader reader(svg);
  QImage image = reader.read();
  if (image.isNull()) return image;
  if (image.size() != QSize(kImageSize, kImageSize))
    image = image.scaled(kImageSize, kImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Writes the file only when its bytes change, so an unchanged picture does not make
// the resources build again.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return true;
  old.close();
  QSaveFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// --app-icon ICON.svg OUT_DIR QRC_NAME SIZE...: the application icon at each size of the
// hicolor theme, as OUT_DIR/hicolor/NxN/apps/pelioscene.png, listed under /appicon.
int RenderAppIcon(QStringList args) {
  args.removeAt(1);
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: pelio_render_icons --app-icon ICON.svg OUT_DIR QRC_NAME SIZE...\n");
    return 2;
  }
  QDir out(args[2]);
  QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/appicon\">\n";
  for (qsizetype i = 4; i < args.size(); ++i) {
    const int size = args[i].toInt();
    const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
    QImageReader reader(args[1]);
    // Drawn at the size itself, not scaled from another one, so small sizes stay sharp.
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (size <= 0 || image.isNull() || !out.mkpath(folder)) {
      std::fprintf(stderr, "pelio_render_icons: cannot draw %s at %d\n", qPrintable(args[1]), size);
      return 1;
    }
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    }
    const QString name = folder + QStringLiteral("/pelioscene.png");
    if (png.isEmpty() || !WriteIfChanged(out.filePath(name), png)) {
      std::fprintf(stderr, "pelio_render_icons: cannot write %s\n", qPrintable(name));
      return 1;
    }
    qrc += "  <file alias=\"pelioscene-" + QByteArray::number(size) + ".png\">" + name.toUtf8() + "</file>\n";
  }
  qrc += "</qresource>\n</RCC>\n";
  if (!WriteIfChanged(out.filePath(args[3]), qrc)) {
    std::fprintf(stderr, "pelio_render_icons: cannot write %s\n", qPrintable(args[3]));
    return 1;
  }
  return 0;
}

// One picture's pixels as a C++ array, exactly as the editor would get them from its PNG:
// decoded, then premultiplied as a pixmap takes it.
bool AppendPixels(QByteArray& source, QByteArray& table, int index, const QString& name, const QByteArray& png) {
  const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.size() != QSize(kImageSize, kImageSize)) return false;
  const QByteArray array = "kPixels" + QByteArray::number(index);
  source += "const std::uint32_t " + array + "[] = {";
  for (int y = 0; y < kImageSize; ++y) {
    source += "\n   ";
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < kImageSize; ++x) source += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ",";
  }
  source += "\n};\n";
  table += "    {\"" + name.toUtf8() + "\", " + array + "},\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1 && args[1] == QStringLiteral("--app-icon")) return RenderAppIcon(args);
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: pelio_render_icons OUT_DIR QRC_NAME PICTURE.svg...\n");
    return 2;
  }
  QDir out(args[1]);
  if (!out.mkpath(QStringLiteral("icons"))) {
    std::fprintf(stderr, "pelio_render_icons: cannot create %s\n", qPrintable(out.filePath("icons")));
    return 1;
  }
  QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  QByteArray pixels =
      "// Generated by pelio_render_icons from resources/icons: do not edit.\n"
      "#include \"shell/ToolbarPixels.h\"\n\nnamespace pelio {\n\nnamespace {\n\n";
  QByteArray table;
  int drawn = 0;
  for (qsizetype i = 3; i < args.size(); ++i) {
    const QString base = QFileInfo(args[i]).completeBaseName();
    const QString name = base + QStringLiteral(".png");
    const QImage image = Render(args[i]);
    if (image.isNull()) {
      std::fprintf(stderr, "pelio_render_icons: warning: cannot draw %s\n", qPrintable(args[i]));
      continue;
    }
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "pelio_render_icons: cannot encode %s\n", qPrintable(name));
        return 1;
      }
    }
    if (!WriteIfChanged(out.filePath(QStringLiteral("icons/") + name), png)) {
      std::fprintf(stderr, "pelio_render_icons: cannot write %s\n", qPrintable(name));
      return 1;
    }
    qrc += "  <file>icons/" + name.toUtf8() + "</file>\n";
    if (!AppendPixels(pixels, table, drawn++, base, png)) {
      std::fprintf(stderr, "pelio_render_icons: cannot decode %s again\n", qPrintable(name));
      return 1;
    }
  }
  qrc += "</qresource>\n</RCC>\n";
  if (!WriteIfChanged(out.filePath(args[2]), qrc)) {
    std::fprintf(stderr, "pelio_render_icons: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  pixels += "struct Entry {\n  std::string_view name;\n  const std::uint32_t* pixels;\n};\n\n"
            "const Entry kEntries[] = {\n" +
            table + "    {{}, nullptr},\n};\n\n}  // namespace\n\n"
                    "const std::uint32_t* FindToolbarPixels(std::string_view name) {\n"
                    "  for (const Entry& e : kEntries)\n"
                    "    if (e.pixels && e.name == name) return e.pixels;\n"
                    "  return nullptr;\n}\n\n}  // namespace pelio\n";
  if (!WriteIfChanged(out.filePath(QStringLiteral("toolbar_pixels.cpp")), pixels)) {
    std::fprintf(stderr, "pelio_render_icons: cannot write toolbar_pixels.cpp\n");
    return 1;
  }
  return 0;
}
