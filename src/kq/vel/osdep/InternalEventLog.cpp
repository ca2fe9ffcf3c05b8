/*
 * Keeps an event log as an HTML table that is changed in place. Every row has the same size, so a
 * row's number gives its offset and a new entry overwrites just one row, the mark of the previous
 * newest row and the header. The constructor reads the header and then keeps, resizes or recreates
 * the file; each entry reads the header again before it picks its row. Recreating and resizing
 * both end in rewriteFile, which leaves either a complete file or a closed log.
 */
#include "kq/vel/osdep/InternalEventLog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "kq/vel/osdep/AbsTimeToString.h"
#include "kq/vel/osdep/FileSystem.h"
#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Text.h"

namespace kq::vel::osdep {
namespace {

constexpr std::string_view kFieldStart = "<!--";
constexpr std::string_view kFieldEnd = "-->\n";
constexpr size_t kNumberWidth = 10;
// 4 + 10 + 4 = 18 bytes, so the three fields of the header take 54.
constexpr size_t kFieldSize = kFieldStart.size() + kNumberWidth + kFieldEnd.size();
constexpr size_t kHeaderSize = 3 * kFieldSize;

constexpr std::string_view kHead =
    "<html>\n"
    "<head><meta name=\"GENERATOR\" content=\"KQ Internal Event Log for Ostrel\">"
    "<title>Internal Event Log </title></head>\n"
    "<body>\n"
    "<a href=\"#X\"><font color=\"#912B65\"><center>"
    "<b>Click here to view the most recent Internal Event.</b></center></font></a>\n"
    "<table border>\n"
    "<tr bgcolor=\"#006696\" align=center>"
    "<td><font color=\"#FFFFFF\"><b>Time</b></font></td>"
    "<td><font color=\"#FFFFFF\"><b>Priority</b></font></td>"
    "<td><font color=\"#FFFFFF\"><b>Module</b></font></td>"
    "<td><font color=\"#FFFFFF\"><b>Line</b></font></td>"
    "<td><font color=\"#FFFFFF\"><b>Description</b></font></td></tr>\n";
constexpr std::string_view kTail = "</table>\n</body>\n</html>\n";

constexpr std::string_view kMarkedStart = R"(<tr bgcolor="#FFD700"><td><a name="X"></a>)";
// The blanks take the place of the anchor, so writing this over a marked start removes the mark
// without moving the cells.
constexpr std::string_view kUnmarkedStart = R"(<tr bgcolor="#FFFFFF"><td>                )";
static_assert(kMarkedStart.size() == kUnmarkedStart.size());

struct Cell {
  size_t width;
  std::string_view after;
};

constexpr Cell kCells[] = {
    {48, "</td><td align=center>"},   // Time
    {6, "</td><td>"},                 // Priority
    {255, "</td><td align=center>"},  // Module
    {6, "</td><td>"},                 // Line
    {255, "</td></tr>\n"},            // Description
};
// 42 bytes of start, 570 of cell widths and 73 of markup after the cells. A change to any of these
// must change this number too, or the offsets no longer meet the rows.
constexpr uint32_t kRowSize = 685;

int64_t RowOffset(uint32_t row) {
  // Row 1 follows the head directly; row 3 lies 2 * 685 = 1370 bytes further on.
  return int64_t{kHeaderSize + kHead.size()} + int64_t{kRowSize} * (row - 1);
}

// Takes a reference because the default case returns a view of the caller's own character, which
// must outlive the view.
std::string_view Escaped(const char& character) {
  switch (character) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return {&character, 1};
  }
}

// Where the last whole character before `limit` ends. Walking back from a few bytes further on
// lands on the ends of whole characters once past any character that those bytes cut.
size_t WholeCharacters(std::string_view text, size_t limit) {
  constexpr size_t kLongestCharacter = 4;
  if (limit >= text.size()) return text.size();
  const char* const first = text.data();
  // The loop can end below the limit, when the limit falls inside a character; that character is
  // then left out whole.
  const char* end = first + std::min(text.size(), limit + kLongestCharacter);
  while (end > first + limit) end = platform::PreviousCharacter(first, end);
  return static_cast<size_t>(end - first);
}

// Exactly `width` bytes: as many whole characters of the text as fit once they are escaped, and
// then blanks.
std::string Fitted(std::string_view text, size_t width) {
  // Counts bytes of the source, while size counts them as escaped. With "a<b" and width 4, "a"
  // makes 1 and "&lt;" would make 5, so one byte is taken and three blanks follow.
  size_t taken = 0;
  for (size_t size = 0; taken < text.size(); ++taken) {
    size += Escaped(text[taken]).size();
    if (size > width) break;
  }
  std::string cell;
  for (const char& character : text.substr(0, WholeCharacters(text, taken)))
    cell += Escaped(character);
  cell.resize(width, ' ');
  return cell;
}

std::string Row(std::string_view start, const std::string_view (&texts)[std::size(kCells)]) {
  std::string row(start);
  for (size_t i = 0; i < std::size(kCells); ++i) {
    row.append(Fitted(texts[i], kCells[i].width)).append(kCells[i].after);
  }
  return row;
}

}  // namespace

WideString GetEventLogFileName(const WideString& modulePath) {
  const WideString name = GetFileName(modulePath);
  // tool.v2.exe gives tool.html; without a full stop, find returns npos and the whole name is
  // kept.
  return name.substr(0, name.find(u'.')) + u".html";
}

WideString GetEventLogPath(const WideString& modulePath) {
  const WideString publicData = GetPublicAppDataDir();
  if (publicData.empty()) return {};
  const WideString folder = JoinPath(publicData, uR"(VEL\Error Logs\)");
  MakeDirectoryPath(folder.c_str());
  return folder + GetEventLogFileName(modulePath);
}

InternalEventLog::InternalEventLog(const WideString& path, uint32_t rows, uint32_t minimumPriority)
    : path_(path), rows_(std::min(rows, kMaxRows)), minimumPriority_(minimumPriority) {
  // Kept apart from rows_, which holds the number asked for, so that the two can be compared.
  uint32_t storedRows = 0;
  if (!open(BinaryFile::kCreate) || !readHeader(used_, newest_, storedRows)) {
    createFile();
  } else if (storedRows != rows_) {
    resizeFile();
  }
}

bool InternalEventLog::writeEntry(AbsTime time, uint32_t priority, AnsiView module, uint32_t line,
                                  AnsiView description) noexcept {
  if (!isOpen()) return false;
  if (priority < minimumPriority_) return true;
  // The conversions and the row allocate memory; since the method is noexcept, an exception that
  // got out would end the process.
  try {
    return writeRow(AnsiString(AbsTimeToString(time)), std::to_string(priority), module,
                    std::to_string(line), description);
  } catch (const std::exception&) {
    return false;
  }
}

bool InternalEventLog::writeRow(AnsiView time, AnsiView priority, AnsiView module, AnsiView line,
                                AnsiView description) {
  // Also keeps the modulo below from dividing by zero.
  if (rows_ == 0) return isOpen();
  const std::string row = Row(kMarkedStart, {time, priority, module, line, description});
  catchUp();
  // Only the start of the old row is overwritten; its cells stay. The number is 0 when a file
  // without entries has been resized, and then there is no row to unmark.
  if (newest_ != 0 && !(seek(RowOffset(newest_)) && write(kUnmarkedStart))) return false;
  // Steps round the ring: with 3 rows, 2 goes to 3, and 3 goes to 3 % 3 + 1 = 1.
  newest_ = newest_ % rows_ + 1;
  used_ = std::min(used_ + 1, rows_);
  // The header comes last, so when writing the row fails, the stored numbers still describe the
  // state before it, and catchUp goes back to them.
  return seek(RowOffset(newest_)) && write(row) && writeHeader(used_, newest_, rows_);
}

// Each module of a process has a log of its own on this file, and so has each process of a program.
void InternalEventLog::catchUp() {
  // Read into locals, so that an unreadable header, or one for another number of rows, leaves the
  // members as they were.
  uint32_t used = 0;
  uint32_t newest = 0;
  uint32_t rows = 0;
  if (!readHeader(used, newest, rows) || rows != rows_) return;
  used_ = used;
  newest_ = newest;
}

bool InternalEventLog::open(uint32_t flags) {
  try {
    file_.open(path_, BinaryFile::kReadWrite | flags);
    return true;
  } catch (const PosixError&) {
    return false;
  }
}

bool InternalEventLog::reopen() {
  file_.close();
  return open(BinaryFile::kCreate | BinaryFile::kTruncate);
}

bool InternalEventLog::write(std::string_view bytes) {
  return file_.write(bytes.data(), bytes.size()) == std::ssize(bytes);
}

bool InternalEventLog::seek(int64_t offset) { return file_.seek(offset, SEEK_SET) == offset; }

bool InternalEventLog::readHeader(uint32_t& used, uint32_t& newest, uint32_t& rows) {
  char header[kHeaderSize];
  if (!seek(0) || file_.read(header, sizeof header) != std::ssize(header)) return false;
  const char* digits = header + kFieldStart.size();
  uint32_t* const numbers[] = {&used, &newest, &rows};
  for (size_t field = 0; field < std::size(numbers); ++field) {
    const char* const first = digits + field * kFieldSize;
    // Parsing stops at the blanks that pad the number; a field without leading digits fails.
    if (std::from_chars(first, first + kNumberWidth, *numbers[field]).ec != std::errc()) {
      return false;
    }
  }
  // These numbers become file offsets and buffer sizes, so a header that breaks the bounds counts
  // as damaged.
  return used <= rows && newest <= rows && rows <= kMaxRows;
}

bool InternalEventLog::writeHeader(uint32_t used, uint32_t newest, uint32_t rows) {
  return seek(0) && writeHeaderField(used) && writeHeaderField(newest) && writeHeaderField(rows);
}

bool InternalEventLog::writeHeaderField(uint32_t number) {
  std::string field(kFieldStart);
  return write(field.append(Fitted(std::to_string(number), kNumberWidth)).append(kFieldEnd));
}

bool InternalEventLog::appendRows(uint32_t first, uint32_t count, std::string& rows) {
  const size_t start = rows.size();
  // At most 99999 * 685 = 68499315, which fits in 32 bits.
  const uint32_t size = count * kRowSize;
  rows.resize(start + size);
  return seek(RowOffset(first)) && file_.read(&rows[start], size) == int64_t{size};
}

void InternalEventLog::createFile() {
  used_ = 0;
  // With the last row as the newest, the first entry wraps round to row 1.
  newest_ = rows_;
  rewriteFile({});
}

void InternalEventLog::resizeFile() {
  // Those of the kept rows that don't lie between the first and the newest end the ring.
  const uint32_t kept = std::min(used_, rows_);
  // The rows are gathered oldest first. With 5 used rows, the newest being 2, and 3 to keep,
  // recent is 2 and older is 1: row 5 is read, then rows 1 and 2, and they become rows 1 to 3.
  const uint32_t recent = std::min(kept, newest_);
  const uint32_t older = kept - recent;
  std::string rows;
  if (appendRows(used_ - older + 1, older, rows) &&
      appendRows(newest_ - recent + 1, recent, rows)) {
    // The kept rows must all be in memory by now, because rewriteFile empties the file.
    used_ = newest_ = kept;
    rewriteFile(rows);
  } else {
    createFile();
  }
}

void InternalEventLog::rewriteFile(std::string_view usedRows) {
  const std::string emptyRow = Row(kUnmarkedStart, {});
  bool written = reopen() && writeHeader(used_, newest_, rows_) && write(kHead) && write(usedRows);
  // Fills the table up to its full size, so that later entries only ever overwrite. The text
  // passed in must hold exactly used_ rows for this count to be right.
  for (uint32_t row = used_; written && row < rows_; ++row) written = write(emptyRow);
  if (written && write(kTail)) return;
  // Without its header, the incomplete file is started afresh by the next process.
  reopen();
  // Makes isOpen false, so later entries fail at once.
  file_.close();
}

}  // namespace kq::vel::osdep
