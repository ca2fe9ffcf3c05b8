#include "kq/vel/URLText.h"

#include <algorithm>
#include <string>

#include "kq/vel/URLLexer.h"
#include "kq/vel/osdep/CharacterAttributes.h"

namespace kq::vel {
namespace {

constexpr char16_t kApostrophe = u'\'';

int32_t LengthDifference(WideView a, WideView b) {
  return static_cast<int32_t>(a.size()) - static_cast<int32_t>(b.size());
}

int32_t CompareLowerCase(WideView a, WideView b) {
  const osdep::CharacterAttributes characters;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int32_t difference = characters.toLower(a[i]) - characters.toLower(b[i]);
    if (difference != 0) return difference;
  }
  return LengthDifference(a, b);
}

std::u16string WithoutQuotes(WideView name) {
  std::u16string result;
  bool quoted = false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != kApostrophe) {
      result += name[i];
    } else if (name.substr(i).starts_with(u"''") && (quoted || name.front() != kApostrophe)) {
      result += name[++i];
    } else {
      quoted = !quoted;
    }
  }
  return result;
}

WideView TakeComponent(WideView& text) {
  text = SkipSeparators(text);
  const WideView component = text.substr(0, FindComponentEnd(text));
  text.remove_prefix(component.size());
  return component;
}

}  // namespace

WideView SkipSeparators(WideView text) {
  return text.substr(std::find_if_not(text.begin(), text.end(), IsURLSeparator) - text.begin());
}

size_t FindComponentEnd(WideView text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kApostrophe) quoted = !quoted;
    if (!quoted && IsURLSeparator(text[i])) return i;
  }
  return text.size();
}

WideView StripApostrophes(WideView name) {
  if (name.size() < 2 || name.front() != kApostrophe || name.back() != kApostrophe) return name;
  return name.substr(1, name.size() - 2);
}

WideView FirstComponent(WideView text) { return TakeComponent(text); }

WideView LastComponent(WideView text) {
  WideView last;
  for (WideView next = TakeComponent(text); !next.empty(); next = TakeComponent(text)) last = next;
  return last;
}

int32_t CompareNamesIgnoringQuotes(WideView a, WideView b) {
  return CompareLowerCase(WithoutQuotes(a), WithoutQuotes(b));
}

int32_t CompareQuotedNameWithPlain(WideView quoted, WideView plain) {
  std::u16string bare(quoted);
  std::erase(bare, kApostrophe);
  return CompareLowerCase(bare, plain);
}

int32_t CompareURLTexts(WideView a, WideView b) {
  for (;;) {
    const WideView ofA = TakeComponent(a);
    const WideView ofB = TakeComponent(b);
    if (ofA.empty() || ofB.empty()) return LengthDifference(ofA, ofB);
    if (const int32_t difference = CompareNamesIgnoringQuotes(ofA, ofB)) return difference;
  }
}

}  // namespace kq::vel
