#include "kq/vel/QuarnURL.h"

#include <algorithm>
#include <utility>

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel {
namespace {

constexpr ThrowSite kUnparsable{"QuarnURL", 149};
constexpr ThrowSite kPrependedParent{"QuarnURL", 394};
constexpr ThrowSite kAppendedParent{"QuarnURL", 409};
constexpr ThrowSite kAppendedWithoutSeparator{"QuarnURL", 412};
constexpr ThrowSite kZeroKind{"QuarnURL", 528};
constexpr ThrowSite kBadSoughtSeparator{"QuarnURL", 539};
constexpr ThrowSite kBadSoughtSeparatorForChange{"QuarnURL", 554};

constexpr char16_t kApostrophe = u'\'';
constexpr std::u16string_view kLocalMachine = u".";
constexpr std::u16string_view kParent = u"..";
constexpr uint8_t kBinaryVersion = 1;

template <typename Component>
Component* FindSeparator(Component* first, Component* last, char16_t separator) {
  return std::find_if(first, last, [&](const auto& each) { return each.separator() == separator; });
}

}  // namespace

bool QuarnURL::isValidPath(WideView text) {
  const char16_t* cursor = text.data();
  std::u16string_view machine, process, path;
  const ScanStatus status = ScanURL(cursor, cursor + text.size(), machine, process, path);
  return status == ScanStatus::Complete || status == ScanStatus::NoPath ||
         status == ScanStatus::NoMachine || status == ScanStatus::NoProcess;
}

bool QuarnURL::isValidName(WideView name) { return !name.empty(); }

bool QuarnURL::isValidProcessName(WideView name) {
  return !name.empty() && name.find_first_of(u"\\/") == WideView::npos;
}

bool QuarnURL::isValidComponentName(WideView name) {
  return isValidProcessName(name) && name.front() != kApostrophe &&
         std::none_of(name.begin(), name.end(), [](char16_t unit) { return unit < u' '; });
}

WideString QuarnURL::quoteName(WideView name, bool withApostrophes) {
  WideString result;
  if (withApostrophes) result += kApostrophe;
  for (const char16_t unit : name) result.append(unit == kApostrophe ? 2 : 1, unit);
  if (withApostrophes) result += kApostrophe;
  return result;
}

WideString QuarnURL::quoteNameIfNeeded(WideView name, bool withApostrophes) {
  return NameNeedsQuoting(name) ? quoteName(name, withApostrophes) : WideString(name);
}

WideString QuarnURL::unquoteName(WideView text) {
  WideString result;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kApostrophe) {
      result += text[i];
    } else if (quoted && text.substr(i).starts_with(u"''")) {
      result += text[++i];
    } else {
      quoted = !quoted;
    }
  }
  return result;
}

WideString QuarnURL::unquoteNameIfQuoted(WideView text) {
  return text.starts_with(kApostrophe) ? unquoteName(text) : WideString(text);
}

QuarnURL::QuarnURL(WideView text) { parse(text); }

QuarnURL::QuarnURL(const Component* first, const Component* last, Kind kind)
    : components_(first, last), kind_(kind) {
  if (!empty()) components_.front().setLeading(true);
}

QuarnURL::QuarnURL(const QuarnURL& url, const Component* position)
    : QuarnURL(url.begin(), position, url.kind_) {}

void QuarnURL::parse(WideView text) {
  if (!isValidPath(text)) throw WithLocation(SyntaxError(text), kUnparsable);
  QuarnURL result(*this);
  result.kind_ = URLKindFromText(text);

  // The first separator counts only where it joins the text to components already there.
  char16_t separator = u'\\';
  const char16_t* first = nullptr;
  const char16_t* last = nullptr;
  for (bool atStart = true; ScanNextComponent(text, first, last, atStart); atStart = false) {
    const std::u16string_view span(first, last);
    if (span == kParent) {
      result.push(Component(separator));
    } else if (span != kLocalMachine) {
      result.push(Component(separator, unquoteNameIfQuoted(span)));
    }
    text.remove_prefix(last - text.data());
    if (!text.empty()) separator = text.front();
  }
  swap(result);
}

void QuarnURL::setKind(Kind kind) {
  if (kind == Kind{}) throw WithLocation(InvalidArgument(), kZeroKind);
  kind_ = kind;
}

const QuarnURL::Component* QuarnURL::findSeparator(char16_t separator) const {
  checkSeparator(separator, kBadSoughtSeparator);
  return FindSeparator(begin(), end(), separator);
}

QuarnURL::Component* QuarnURL::findSeparator(char16_t separator) {
  checkSeparator(separator, kBadSoughtSeparatorForChange);
  return FindSeparator(begin(), end(), separator);
}

bool QuarnURL::hasValidComponentNames() const {
  return std::all_of(begin(), end(), [&](const Component& each) {
    return each.isParent() || isMachine(each) || isValidComponentName(each.name());
  });
}

void QuarnURL::appendComponent(const Component& component) {
  if (component.isParent()) throw WithLocation(SyntaxError(), kAppendedParent);
  if (component.separator() == 0 && !empty()) {
    throw WithLocation(SyntaxError(component.name()), kAppendedWithoutSeparator);
  }
  push(component);
}

void QuarnURL::prependComponent(const Component& component) {
  if (component.isParent() && kind_ != Kind::Relative) {
    throw WithLocation(SyntaxError(), kPrependedParent);
  }
  components_.push_back(component);
  for (uint32_t i = size() - 1; i > 0; --i) components_[i].swap(components_[i - 1]);
  components_[0].setLeading(true);
  if (size() > 1) components_[1].setLeading(false);
}

void QuarnURL::appendRelative(const QuarnURL& relative, char16_t separator) {
  QuarnURL result(*this);
  for (const Component& component : relative) {
    if (component.isParent() && result.absorbParent()) continue;
    result.push(component);
    if (&component == relative.begin() && result.size() > 1) {
      result.components_.back().setLeading(false);
      result.components_.back().setSeparator(separator);
    }
  }
  swap(result);
}

void QuarnURL::removeLast() {
  if (!empty()) components_.pop_back();
}

void QuarnURL::swap(QuarnURL& other) noexcept {
  components_.swap(other.components_);
  std::swap(kind_, other.kind_);
}

WideString QuarnURL::getString() const {
  WideString text = URLKindPrefix(kind_);
  for (const Component& component : *this) {
    if (component.separator() != 0) text += component.separator();
    if (component.isParent()) {
      text += kParent;
    } else if (isMachine(component)) {
      text += component.name();
    } else {
      text += quoteNameIfNeeded(component.name(), true);
    }
  }
  return text;
}

bool QuarnURL::operator==(const QuarnURL& other) const {
  return kind_ == other.kind_ && components_ == other.components_;
}

bool QuarnURL::operator<(const QuarnURL& other) const {
  return std::lexicographical_compare(begin(), end(), other.begin(), other.end());
}

uint32_t QuarnURL::serializedSize() const {
  return SafeInteger(components_.serializedSize()) + sizeof kBinaryVersion + sizeof kind_;
}

void QuarnURL::serialize(uint8_t*& cursor, const uint8_t* end) const {
  EnsureWritable(serializedSize(), cursor, end);
  Serialize(kBinaryVersion, cursor, end);
  Serialize(kind_, cursor, end);
  components_.serialize(cursor, end);
}

void QuarnURL::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* next = cursor;
  DeserializeBytes(sizeof kBinaryVersion, next, end);
  const auto kind = Deserialize<Kind>(next, end);
  components_ = DeserializeVector<Component>(next, end);
  kind_ = kind;
  cursor = next;
}

bool QuarnURL::isMachine(const Component& component) const {
  return kind_ == Kind::Absolute && component.isLeading();
}

void QuarnURL::push(const Component& component) {
  components_.push_back(component);
  if (size() == 1) components_.back().setLeading(true);
}

bool QuarnURL::absorbParent() {
  if (empty()) return kind_ == Kind::Absolute || kind_ == Kind::MachineRelative;
  if (components_.back().isParent()) return kind_ == Kind::Rooted;
  components_.pop_back();
  return true;
}

}  // namespace kq::vel
