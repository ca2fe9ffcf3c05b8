/*
 * Holds the constant table of formats and answers questions about it: a row by index, an index by
 * name, and the order of the date fields. It also fills list controls with the names. The one
 * state that changes is the array of positions, which AddDateFormatsToComboBox writes and
 * DateFormatPosition reads, so the fill has to come first.
 */
#include "quarn/hxstatic/DisplayFormatTable.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "kq/vel/TextView.h"
#include "quarn/hxstatic/DisplayFormat.h"

using kq::platform::SendTextMessage;
using kq::platform::TextMessage;
using kq::platform::WindowHandle;

namespace {

using enum DisplayFormat::Kind;

// A format is known by its index, so a new one goes at the end.
constexpr DisplayFormat kFormats[] = {
    {"General", General, 6},  // 0
    {"0", Fixed, 0},
    {"0.0", Fixed, 1},
    {"0.00", Fixed, 2},
    {"0.000", Fixed, 3},
    {"0.0000", Fixed, 4},
    {"0.00000", Fixed, 5},
    {"0.000000", Fixed, 6},
    {"0.0000000", Fixed, 7},
    {"0.00000000", Fixed, 8},
    {"0E0", Exponent, 0},  // 10
    {"0.0E+0", Exponent, 1},
    {"0.00E+0", Exponent, 2},
    {"0.000E+0", Exponent, 3},
    {"0.0000E+0", Exponent, 4},
    {"0.00000E+0", Exponent, 5},
    {"0.000000E+0", Exponent, 6},
    {"0.0000000E+0", Exponent, 7},
    {"0.00000000E+0", Exponent, 8},
    {"00", Padded, 2},
    {"000", Padded, 3},  // 20
    {"0000", Padded, 4},
    {"00000", Padded, 5},
    {"000000", Padded, 6},
    {"0000000", Padded, 7},
    {"00000000", Padded, 8},
    {"H", Hours, 0},
    {"H.H", Hours, 1},
    {"H.HH", Hours, 2},
    {"M", Minutes, 0},
    {"M.M", Minutes, 1},  // 30
    {"M.MM", Minutes, 2},
    {"S", Seconds, 0},
    {"S.S", Seconds, 1},
    {"S.SS", Seconds, 2},
    {"HH:MM", Elapsed, 0, "H:M"},
    {"HH:MM:SS", Elapsed, 0, "H:M:S"},
    {"HH:MM:SS.S", Elapsed, 1, "H:M:S"},
    {"HH:MM:SS.SS", Elapsed, 2, "H:M:S"},
    {"HH:MM:SS.SSS", Elapsed, 3, "H:M:S"},
    {"MM:SS", Elapsed, 0, "M:S"},  // 40
    {"MM:SS.S", Elapsed, 1, "M:S"},
    {"MM:SS.SS", Elapsed, 2, "M:S"},
    {"MM:SS.SSS", Elapsed, 3, "M:S"},
    {"hh:mm", TimeOfDay, 0, "H:M"},
    {"hh:mm:ss", TimeOfDay, 0, "H:M:S"},
    {"mm/dd hh:mm", Date, 0, "m/d H:M"},
    {"mm/dd hh:mm:ss", Date, 0, "m/d H:M:S"},
    {"mm/dd/yy", Date, 0, "m/d/y"},
    {"mm/dd/yy hh:mm", Date, 0, "m/d/y H:M"},
    {"mm/dd/yy hh:mm:ss", Date, 0, "m/d/y H:M:S"},  // 50
    {"dd/mm hh:mm", Date, 0, "d/m H:M"},
    {"dd/mm hh:mm:ss", Date, 0, "d/m H:M:S"},
    {"dd/mm/yy", Date, 0, "d/m/y"},
    {"dd/mm/yy hh:mm", Date, 0, "d/m/y H:M"},
    {"dd/mm/yy hh:mm:ss", Date, 0, "d/m/y H:M:S"},
    {"0x0", Hexadecimal, 1},
    {"0x00", Hexadecimal, 2},
    {"0x000", Hexadecimal, 3},
    {"0x0000", Hexadecimal, 4},
    {"0x00000", Hexadecimal, 5},  // 60
    {"0x000000", Hexadecimal, 6},
    {"0x0000000", Hexadecimal, 7},
    {"0x00000000", Hexadecimal, 8},
    {"mm/dd/yyyy", Date, 0, "m/d/Y"},
    {"mm/dd/yyyy hh:mm", Date, 0, "m/d/Y H:M"},
    {"mm/dd/yyyy hh:mm:ss", Date, 0, "m/d/Y H:M:S"},
    {"dd/mm/yyyy", Date, 0, "d/m/Y"},
    {"dd/mm/yyyy hh:mm", Date, 0, "d/m/Y H:M"},
    {"dd/mm/yyyy hh:mm:ss", Date, 0, "d/m/Y H:M:S"},
    {"yyyy-mm-dd", Date, 0, "Y-m-d"},  // 70
    {"yyyy-mm-dd hh:mm", Date, 0, "Y-m-d H:M"},
    {"yyyy-mm-dd hh:mm:ss", Date, 0, "Y-m-d H:M:S"},
    {"hh:mm:ss.s", TimeOfDay, 1, "H:M:S"},
};
// DisplayFormatAt checks its index against the constant and not the table, so a new row must raise
// the constant too.
static_assert(std::size(kFormats) == kDisplayFormatCount);

// One set for the whole process, not one for each control. A fill stores the same numbers as the
// one before, and being atomic they can be read on another thread meanwhile.
std::atomic<int32_t> dateFormatPositions[kDisplayFormatCount];

// A name's position equals its format index only in a control that was empty and does not sort.
// The replies to the messages are not looked at.
int32_t SendAllNames(WindowHandle window, TextMessage message) {
  for (const DisplayFormat& format : kFormats) SendTextMessage(window, message, format.name);
  return kDisplayFormatCount;
}

}  // namespace

// The reference is to static data, so callers may keep its address. A negative index converted to
// unsigned is too large and gives the general format.
const DisplayFormat& DisplayFormatAt(uint32_t index) {
  return kFormats[index < kDisplayFormatCount ? index : kGeneralDisplayFormat];
}

bool FindDisplayFormat(const char* name, uint16_t& format) {
  const std::string_view wanted = kq::vel::AnsiView(name);
  // Compares characters, not pointers. Case decides between formats: "HH:MM" is the elapsed time
  // at 35, "hh:mm" the time of day at 44.
  const auto* found = std::ranges::find(kFormats, wanted, &DisplayFormat::name);
  if (found == std::end(kFormats)) return false;
  format = static_cast<uint16_t>(found - kFormats);
  return true;
}

void GetDisplayFormatName(uint32_t format, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  // Copies at most size - 1 characters, which leaves room for at least one NUL: "General" with a
  // size of 4 gives "Gen".
  const size_t length = std::string_view(DisplayFormatAt(format).name).copy(buffer, size - 1);
  std::fill(buffer + length, buffer + size, '\0');
}

DateOrder DateOrderOf(uint32_t format) {
  // The first symbol of the layout decides, so a layout with a date must begin with it. Numbers
  // have an empty layout and end up as month first.
  const std::string_view layout = DisplayFormatAt(format).layout;
  if (layout.starts_with('d')) return DateOrder::DayFirst;
  return layout.starts_with('Y') ? DateOrder::YearFirst : DateOrder::MonthFirst;
}

int32_t AddDisplayFormatsToComboBox(WindowHandle window) {
  return SendAllNames(window, TextMessage::ComboBoxAddString);
}

int32_t AddDisplayFormatsToListBox(WindowHandle window) {
  return SendAllNames(window, TextMessage::ListBoxAddString);
}

int32_t AddDateFormatsToComboBox(WindowHandle window) {
  int32_t count = 0;
  for (uint32_t index = 0; index < kDisplayFormatCount; ++index) {
    const DisplayFormat& format = kFormats[index];
    if (format.kind != Date && format.kind != TimeOfDay) continue;
    SendTextMessage(window, TextMessage::ComboBoxAddString, format.name);
    // Keeps the running count, not the control's reply. Formats 44 to 55 get 0 to 11, 64 to 72 get
    // 12 to 20, and 73 gets 21, so the function gives 22.
    dateFormatPositions[index] = count++;
  }
  return count;
}

int32_t DateFormatPosition(uint32_t format) {
  // Static storage starts as zeros, so the answer is 0 before the first fill. It is also 0 for
  // format 44, which comes first.
  return format < kDisplayFormatCount ? dateFormatPositions[format].load() : 0;
}
