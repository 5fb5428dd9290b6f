#pragma once
// Text from the core to Qt: the core keeps UTF-8 in std::string, Qt keeps QString. Every
// view and dialog converts through Q (and back through QString::toStdString, UTF-8 too).
#include <QString>
#include <string_view>

namespace pelio {

// The core's UTF-8 text as a QString.
inline QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace pelio
