#pragma once
// What the editor tells about an element's file, as lines of text: its path, kind,
// picture size or sound length and file size, and whether it is missing. The tooltips of
// the library show it.
#include <QString>

namespace pelio {

class CElement;

QString ElementInfoText(const CElement& element);
// The folder holding the element's file, in native form.
QString ElementFolder(const CElement& element);

}  // namespace pelio
