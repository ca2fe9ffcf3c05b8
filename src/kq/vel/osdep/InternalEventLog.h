#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kq/vel/AbsTime.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/osdep/BinaryFile.h"

namespace kq::vel::osdep {

// The executable's file name up to its first full stop, and ".html".
WideString GetEventLogFileName(const WideString& modulePath);

// That file in the folder of the logs, which is created. Empty without a public data folder.
WideString GetEventLogPath(const WideString& modulePath);

// A log that is an HTML page: a table with a fixed number of rows of a fixed size, which are used
// as a ring, so that the file never grows. The newest row is marked, and three comments at the
// start of the file let the next process carry on. Not for use by several threads at once.
class InternalEventLog {
 public:
  static constexpr uint32_t kMaxRows = 99999;

  // Opens or creates the file and brings it to `rows` rows, keeping the newest entries. A damaged
  // file is started afresh; one that can't be written leaves the log closed.
  InternalEventLog(const WideString& path, uint32_t rows, uint32_t minimumPriority);

  bool isOpen() const { return file_.isOpen(); }

  // False on failure. An entry below the minimum priority is dropped, which is no failure.
  bool writeEntry(AbsTime time, uint32_t priority, AnsiView module, uint32_t line,
                  AnsiView description) noexcept;

  // Takes the place of the oldest row. Each text is escaped, and cut to the width of its cell.
  bool writeRow(AnsiView time, AnsiView priority, AnsiView module, AnsiView line,
                AnsiView description);

 private:
  void catchUp();
  bool open(uint32_t flags);
  bool reopen();
  bool write(std::string_view bytes);
  bool seek(int64_t offset);

  bool readHeader(uint32_t& used, uint32_t& newest, uint32_t& rows);
  bool writeHeader(uint32_t used, uint32_t newest, uint32_t rows);
  bool writeHeaderField(uint32_t number);

  bool appendRows(uint32_t first, uint32_t count, std::string& rows);
  void createFile();
  void resizeFile();
  void rewriteFile(std::string_view usedRows);

  WideString path_;
  BinaryFile file_;
  uint32_t rows_;
  uint32_t used_ = 0;
  uint32_t newest_ = 0;  // Rows count from 1.
  uint32_t minimumPriority_;
};

}  // namespace kq::vel::osdep
