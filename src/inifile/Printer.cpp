#include "inifile/Printer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kq::ini {
namespace {

constexpr size_t kNumberWidth = 4;
constexpr std::string_view kSpacedSeparator = " = ";
constexpr size_t kContinuationOverhead =
    kContinuationInfix.size() + kNumberWidth + kSpacedSeparator.size();

bool IsUnnamed(const Section& section) { return section.name == kUnnamedSection; }

class Printer {
 public:
  explicit Printer(const Document& document) : document_(document) {}

  std::optional<std::string> print() && {
    if (hasOption(IniWriteByteOrderMark)) text_ = kByteOrderMark;

    // Having no header, the unnamed section would become part of any section before it.
    std::vector<const Section*> order;
    for (const auto& section : document_.sections) {
      order.insert(IsUnnamed(*section) ? order.begin() : order.end(), section.get());
    }
    const Section* previous = nullptr;
    for (const Section* section : order) {
      if (!printSection(*section, std::exchange(previous, section))) return std::nullopt;
    }
    printComments(document_.pendingComments);
    return std::move(text_);
  }

 private:
  bool hasOption(IniWriteOption option) const { return (document_.writeOptions & option) != 0; }

  void printLine(std::string_view line) {
    for (const char c : line) {
      if (c == '\n') text_ += '\r';
      text_ += c;
    }
    text_ += "\r\n";
  }

  void printComments(const Comments& comments) {
    if (!hasOption(IniWriteComments)) return;
    for (const Comment& comment : comments) printLine(comment.text);
  }

  // Among its comments, a section from a file has the blank lines that it had there.
  bool printSection(const Section& section, const Section* previous) {
    const bool withComments = hasOption(IniWriteComments);
    const bool isNew = section.line == kNoLine;
    if (withComments && isNew && previous && previous->line != kNoLine) printLine("");
    if (!IsUnnamed(section)) {
      printComments(section.comments);
      printLine("[" + section.name + "]");
    }
    for (const auto& entry : section.entries) {
      printComments(entry->comments);
      if (!printEntry(*entry)) return false;
    }
    if (!withComments || (isNew && !IsUnnamed(section))) printLine("");
    return true;
  }

  bool printEntry(const Entry& entry) {
    char quote = entry.quote;
    if (const std::string line = entryLine(entry.name, entry.value, quote);
        line.size() <= document_.lineWidth) {
      printLine(line);
      return true;
    }

    // A cut can leave blanks or quotes at the ends of a line, where reading would take them off.
    for (const std::string_view chunk : cut(entry, quote)) {
      if (!quote) quote = document_.protectingQuote(chunk);
    }
    const std::vector<std::string_view> chunks = cut(entry, quote);
    size_t count = 0;
    for (const std::string_view chunk : chunks) {
      const std::string number = std::to_string(++count);
      std::string tag = entry.name;
      tag += kContinuationInfix;
      tag.append(kNumberWidth - std::min(number.size(), kNumberWidth), '0');
      printLine(entryLine(tag + number, chunk, quote));
    }
    return !chunks.empty();
  }

  std::string entryLine(std::string line, std::string_view value, char quote) const {
    line += hasOption(IniWriteSpacedSeparator) ? kSpacedSeparator : "=";
    if (quote) line += quote;
    line += value;
    if (quote) line += quote;
    return line;
  }

  // The value as it is spread over continuation lines; nothing when they have no room for it.
  std::vector<std::string_view> cut(const Entry& entry, char quote) const {
    const size_t taken = entry.name.size() + kContinuationOverhead + (quote ? 2 : 0);
    if (taken >= document_.lineWidth) return {};

    std::vector<std::string_view> chunks;
    for (std::string_view rest = entry.value; !rest.empty();) {
      std::string_view chunk = rest.substr(0, document_.lineWidth - taken);
      const size_t lastBreak = chunk.rfind(document_.breakCharacter);
      if (lastBreak != std::string_view::npos) chunk = chunk.substr(0, lastBreak + 1);
      chunks.push_back(chunk);
      rest.remove_prefix(chunk.size());
    }
    return chunks;
  }

  const Document& document_;
  std::string text_;
};

}  // namespace

std::optional<std::string> Print(const Document& document) { return Printer(document).print(); }

}  // namespace kq::ini
