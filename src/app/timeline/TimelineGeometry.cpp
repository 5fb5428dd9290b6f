/*
 * Turns a time unit into the seconds text of the ruler's tooltip with integer arithmetic alone, so
 * no floating-point error reaches the digits.
 */
#include "timeline/TimelineGeometry.h"

#include <cstdint>
#include <string>

#include "env/StringUtil.h"
#include "res/Strings.h"

namespace pelio::timeline {

QString SecondsText(int unit, int intervalMs) {
  // Exact decimal text of unit * interval / 1000: no rounding shows 0.015 s as 0.02.
  const int64_t ms = static_cast<int64_t>(unit) * intervalMs;
  const int64_t whole = ms / 1000;
  int64_t fraction = (ms < 0 ? -ms : ms) % 1000;
  // Division truncates toward zero, so -500 ms gives a whole part of 0 and needs its minus sign
  // added here.
  std::string text = (ms < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (fraction != 0) {
    // Adding 1000 keeps leading zeros: 15 gives "1015", then "015", and 1500 ms ends as "1.5".
    std::string digits = std::to_string(fraction + 1000).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return QString::fromStdString(FillIn(str::TimelineRulerTip, text));
}

}  // namespace pelio::timeline
