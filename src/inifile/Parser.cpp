/*
 * Turns INI text, fed in pieces of any size, into the sections and entries of a Document. feed
 * gathers characters into line_, and endLine sorts each finished line into header, entry, or
 * comment and unparsed text. Kept comments wait in the document's pendingComments until the next
 * header or entry takes them. Call finish after the last piece, since it ends an unterminated line
 * and joins continuation lines; the destructor then sorts if the document was sorted.
 */
#include "inifile/Parser.h"

#include <algorithm>
#include <utility>

#include "inifile/Text.h"

namespace kq::ini {
namespace {

constexpr size_t kInitialLineSize = 256;

// The tag is a view into the entry's name, so it is valid only while that name is unchanged.
struct Continuation {
  std::string_view tag;
  bool isFirst;
};

// Takes apart a tag such as "Notes Line0002".
std::optional<Continuation> AsContinuation(std::string_view tag) {
  // For "Notes Line0002" this is 10, where the digits start. An all-digit tag gives 0, because
  // npos + 1 wraps around.
  const size_t digits = tag.find_last_not_of("0123456789") + 1;
  const std::string_view stem = tag.substr(0, digits);
  if (digits == tag.size() || !stem.ends_with(kContinuationInfix)) return std::nullopt;
  return Continuation{Trim(stem.substr(0, digits - kContinuationInfix.size())),
                      ParseUInt(tag.substr(digits)) == 1U};
}

// A run starts at number 1 and takes the directly following entries with the same tag. Their
// numbers aren't checked for sequence. Any other entry ends the run.
void JoinContinuationLines(const Document& document, Section& section) {
  Entry* run = nullptr;
  for (int32_t position = 1; position <= section.entries.size();) {
    Entry& entry = *section.entries.get(position);
    const auto part = AsContinuation(entry.name);
    if (run && part && !part->isFirst &&
        CompareNames(part->tag, run->name, document.caseSensitive) == 0) {
      run->value += entry.value;
      // Joining can create enclosing quotes that no part had: "\"ab" and "cd\"" make "\"abcd\"".
      // So the quote is decided again on the joined value.
      if (!run->quote) run->quote = document.protectingQuote(run->value);
      run->comments.splice(Comments::kEnd, entry.comments);
      // Destroys `entry`, so its value and comments must be taken before. The next entry moves
      // into this position, which is why it isn't advanced. `run` stays valid, as the list holds
      // pointers.
      section.entries.remove(position);
      continue;
    }
    run = part && part->isFirst ? &entry : nullptr;
    // Cuts "Notes Line0001" to "Notes", the name that later parts are compared with.
    if (run) run->name.resize(part->tag.size());
    ++position;
  }
}

}  // namespace

// Sorting is off during the read, so entries stay in file order and the parts of a run stay
// together.
Parser::Parser(Document& document) : document_(document), sorted_(document.sorted) {
  line_.reserve(kInitialLineSize);
  document_.clear();
  document_.sorted = false;
}

Parser::~Parser() {
  if (sorted_) document_.sortAll();
}

void Parser::feed(std::string_view text) {
  for (const char c : text) {
    const bool isFirst = std::exchange(atLineStart_, false);
    if (c != '\n' && c != '\r' && c != '\0') {
      // A "\r\n" split between two calls still ends one line, as the state is in members. In
      // "\n\n" the second character equals the last terminator and so ends a blank line.
      line_ += c;
    } else if (!isFirst || c == lastTerminator_) {  // Else it is the second half of a pair.
      lastTerminator_ = c;
      endLine();
    }
  }
}

void Parser::finish() {
  if (!line_.empty()) endLine();
  // Waits for the end because a later header can reopen a section and add to it.
  for (const auto& section : document_.sections) {
    JoinContinuationLines(document_, *section);
  }
}

void Parser::endLine() {
  ++lineNumber_;
  const std::string_view line = Trim(line_);
  const bool isComment = line.starts_with(';');
  const bool parsed = !isComment && (line.starts_with('[') ? parseHeader(line) : parseEntry(line));
  // A blank line lands here too: it counts as a bad line and is kept like a comment.
  if (!parsed) {
    if (!isComment && document_.firstBadLine == kNoLine) document_.firstBadLine = lineNumber_;
    if (hasOption(IniReadComments) && !sorted_) {
      document_.pendingComments.insert(Comments::kEnd, {line_, lineNumber_});
    }
  }
  line_.clear();
  atLineStart_ = true;
}

// Text after the bracket is ignored, so "[Main] x" opens "Main". A repeated header moves the
// section's line number to the latest one.
bool Parser::parseHeader(std::string_view line) {
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  const std::string_view name = Trim(line.substr(1, close - 1));
  if (name.empty()) return false;

  openSection(name);
  section_->comments.splice(Comments::kEnd, document_.pendingComments);
  section_->line = lineNumber_;
  return true;
}

bool Parser::parseEntry(std::string_view line) {
  const bool loose = hasOption(IniReadLooseSyntax);
  const size_t separator = line.find_first_of(loose ? "=:" : "=");
  if (separator == std::string_view::npos) return false;
  // Only loose syntax can stop at the colon: "a:=b" gives "b", while "a=:b" gives ":b".
  const size_t separatorSize = line.substr(separator).starts_with(":=") ? 2 : 1;
  const std::string_view tag = Trim(line.substr(0, separator));
  std::string_view value = Trim(line.substr(separator + separatorSize));
  // Tested before quotes are stripped, so an entry written as a="" passes even without
  // IniReadEmptyValues.
  if (tag.empty() || (value.empty() && !hasOption(IniReadEmptyValues))) return false;

  if (!section_) {
    // Without loose syntax, an entry before the first header is dropped but not reported as a bad
    // line.
    if (!loose) return true;
    openSection(kUnnamedSection);
  }
  char quote = 0;
  if (document_.strips(EnclosingCharacter(value))) {
    quote = value.front();
    value = value.substr(1, value.size() - 2);
  }
  Entry& entry = document_.setEntry(*section_, tag, std::string(value), quote);
  entry.comments.splice(Comments::kEnd, document_.pendingComments);
  entry.line = lineNumber_;
  return true;
}

// A known name continues its section, so entries under repeated headers end up together.
void Parser::openSection(std::string_view name) {
  section_ = document_.findSection(name);
  if (section_) return;
  auto section = std::make_unique<Section>();
  section->name = name;
  section_ = &document_.addSection(std::move(section));
}

}  // namespace kq::ini
