#pragma once
// What the editor tells about an element's file, as lines of text: its path, kind,
// picture size or sound length and file size, and whether it is missing. The tooltips of
// the library and the properties command show it.
#include <QString>

namespace pelio {

class CElement;

// With modified, the file's last change is added.
QString ElementInfoText(const CElement& element, bool modified = false);
// The folder holding the element's file, in native form.
QString ElementFolder(const CElement& element);

}  // namespace pelio
