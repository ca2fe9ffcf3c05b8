#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inifile/Document.h"

namespace kq::ini {

// Builds a document from its text, which may arrive in pieces of any size. The document is emptied
// at once, and can be used again when the parser is gone, whether or not it had finished.
class Parser {
 public:
  explicit Parser(Document& document);
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  ~Parser();

  void feed(std::string_view text);
  void finish();

 private:
  void endLine();
  // False for a line that can't be parsed.
  bool parseHeader(std::string_view line);
  bool parseEntry(std::string_view line);

  void openSection(std::string_view name);
  bool hasOption(IniReadOption option) const { return (document_.readOptions & option) != 0; }

  Document& document_;
  // Continuation lines are joined in the order of the file, so the sorting waits until the end.
  const bool sorted_;
  Section* section_ = nullptr;

  std::string line_;
  int32_t lineNumber_ = 0;
  char lastTerminator_ = '\0';
  bool atLineStart_ = true;
};

}  // namespace kq::ini
