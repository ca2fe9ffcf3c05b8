// The input is a byte of options, a line width and the text of an INI file. A document that was
// read must print to a text that reads the same, and any text must survive being put into one.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/Require.h"
#include "inifile/Parser.h"
#include "inifile/Printer.h"
#include "inifile/Text.h"

namespace {

using namespace kq::ini;
using kq::test::Require;

constexpr uint8_t kSorted = 32;
constexpr uint8_t kBreakAtBlanks = 64;

void Parse(Document& document, std::string_view text) {
  Parser parser(document);
  parser.feed(text);
  parser.finish();
}

using Contents = std::vector<std::tuple<std::string, std::string, std::string>>;

Contents ContentsOf(const Document& document) {
  Contents contents;
  for (const auto& section : document.sections) {
    for (const auto& entry : section->entries) {
      contents.emplace_back(section->name, entry->name, entry->value);
    }
  }
  return contents;
}

// The format itself can't tell these from continuation lines, or from the lack of a header.
bool IsAmbiguous(const Document& document) {
  for (const auto& section : document.sections) {
    if (CompareNames(section->name, kUnnamedSection, false) == 0 &&
        (section->line != kNoLine || section != document.sections.get(1))) {
      return true;
    }
    for (const auto& entry : section->entries) {
      if (entry->name.find(kContinuationInfix) != std::string::npos) return true;
    }
  }
  return false;
}

void CheckReadDocument(uint8_t options, uint8_t width, std::string_view text) {
  IniDoc document;
  document.sorted = (options & kSorted) != 0;
  document.replace = false;
  document.readOptions = options % kSorted;
  // Only quotes can keep the blanks at which a value is cut.
  if (!document.strips('\'')) document.readOptions |= IniReadStripDoubleQuotes;
  document.writeOptions = IniWriteDefaults | IniWriteComments;
  document.breakCharacter = (options & kBreakAtBlanks) != 0 ? ' ' : 0;
  document.lineWidth = width;
  Parse(document, text);

  const auto printed = Print(document);
  if (!printed || IsAmbiguous(document)) return;
  const Contents before = ContentsOf(document);
  Parse(document, *printed);
  Require(ContentsOf(document) == before, "a printed document reads the same");
}

void CheckPutText(const std::string& text) {
  IniDoc document;
  IniDoc_PutString(&document, "section", "tag", text.c_str());
  Parse(document, Print(document).value());
  const char* back = nullptr;
  Require(IniDoc_GetString(&document, "section", "tag", &back) == 1 &&
              std::string_view(back) == text.c_str(),
          "a text that is put comes back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string text(data + 2, data + size);
  CheckReadDocument(data[0], data[1], text);
  CheckPutText(text);
  std::ignore = std::tuple(Unescape(text), ParseInt(text), ParseDouble(text));
  return 0;
}
