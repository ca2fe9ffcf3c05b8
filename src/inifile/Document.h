#pragma once

// What is behind an IniDoc.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inifile/IniDoc.h"
#include "inifile/ItemList.h"

namespace kq::ini {

inline constexpr int32_t kNoLine = -1;
inline constexpr uint32_t kDefaultLineWidth = 80;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Holds the entries that come before the first header.
inline constexpr std::string_view kUnnamedSection = "(null)";

// Stands between the tag and the number of a continuation line.
inline constexpr std::string_view kContinuationInfix = " Line";

struct Comment {
  std::string text;
  int32_t line;
};

using Comments = ItemList<Comment>;

struct Entry {
  std::string name;
  std::string value;  // Without its quotes.
  Comments comments;  // The lines before it.
  int32_t line = kNoLine;
  char quote = 0;
};

// Sections and entries are held by pointer, so that the texts handed out of them stay in place.
struct Section {
  std::string name;
  Comments comments;
  ItemList<std::unique_ptr<Entry>> entries;
  bool sorted = false;
  int32_t line = kNoLine;
};

// Apart from memory running out, nothing here fails.
struct Document {
  // Positions; 0 when there is none.
  int32_t sectionPosition(std::string_view name) const;
  int32_t entryPosition(const Section& section, std::string_view tag) const;

  // Null when there is none. An entry that is found sets lastAccessLine.
  Section* findSection(std::string_view name) const;
  const Entry* findEntry(std::string_view sectionName, std::string_view tag);

  Section& addSection(std::unique_ptr<Section> section);
  // Replaces the value of the tag's entry or adds an entry, as `replace` says.
  Entry& setEntry(Section& section, std::string_view tag, std::string value, char quote) const;
  void put(std::string_view sectionName, std::string_view tag, std::string value, char quote);

  bool removeEntry(std::string_view sectionName, std::string_view tag);
  bool removeSection(std::string_view name);
  void clear();

  void sortSections();
  void sortEntries(Section& section) const;
  void sortAll();
  // Puts what is marked as sorted in order again, after names or their comparison have changed.
  void restoreOrder();

  // Whether reading takes a pair of these quotes off a value.
  bool strips(char quote) const;
  // The quote that keeps the value whole when it is read; 0 when it needs none or none would help.
  char protectingQuote(std::string_view value) const;

  // Keeps a copy of the text until the next call.
  const char* storeResult(std::string_view text);

  ItemList<std::unique_ptr<Section>> sections;
  Comments pendingComments;  // Those that nothing follows yet.
  Section* lastPutSection = nullptr;
  bool sorted = false;
  bool replace = true;
  bool caseSensitive = false;
  int32_t lastAccessLine = kNoLine;
  std::vector<char> resultBuffer;
  uint32_t lineWidth = kDefaultLineWidth;
  char breakCharacter = 0;
  uint32_t writeOptions = IniWriteDefaults;
  uint32_t readOptions = IniReadDefaults;
  int32_t firstBadLine = kNoLine;

  // The file last read or written.
  std::u16string path;
  std::optional<uint64_t> fileTime;
};

}  // namespace kq::ini

struct IniDoc : kq::ini::Document {};
