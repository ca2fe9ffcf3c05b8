#include "kq/vel/OstrelURL.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/HostInfo.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::vel {
namespace {

constexpr ThrowSite kBadRangeKind{"OstrelURL", 61};
constexpr ThrowSite kBadNewKind{"OstrelURL", 340};
constexpr ThrowSite kBadMachine{"OstrelURL", 347};
constexpr ThrowSite kBadDatabaseName{"OstrelURL", 353};
constexpr ThrowSite kSeparatorInComponent{"OstrelURL", 368};
constexpr ThrowSite kBadAppendedComponent{"OstrelURL", 374};
constexpr ThrowSite kBadAppendedURL{"OstrelURL", 392};
constexpr ThrowSite kUnparsable{"OstrelURL", 552};

constexpr char16_t kSeparator = u'\\';
constexpr uint32_t kAbsolutePrefixLength = 2;
constexpr size_t kMinDatabaseNameLength = 3;
constexpr size_t kMaxDatabaseNameLength = 128;

// The components of an Absolute URL.
constexpr uint32_t kMachine = 0;
constexpr uint32_t kDatabase = 1;
constexpr uint32_t kVariableMachine = 2;

bool IsSupported(URLKind kind) { return kind == URLKind::Absolute || kind == URLKind::Relative; }

bool IsValidAt(uint32_t index, WideView component, URLKind kind) {
  if (kind == URLKind::Absolute) {
    if (index == kMachine) return OstrelURL::isValidHostName(component);
    if (index == kDatabase) return OstrelURL::isValidDatabaseName(component);
  }
  return OstrelURL::isValidComponent(component);
}

template <typename Visit>
void ForEachComponent(WideView text, Visit visit) {
  if (URLKindFromText(text) == URLKind::Absolute) text.remove_prefix(kAbsolutePrefixLength);
  while (!text.empty()) {
    const WideView component = text.substr(0, text.find(kSeparator));
    visit(component);
    text.remove_prefix(std::min(component.size() + 1, text.size()));
  }
}

WideString Join(const WideString* first, const WideString* last) {
  WideString text;
  for (const WideString* component = first; component != last; ++component) {
    if (component != first) text += kSeparator;
    text += *component;
  }
  return text;
}

}  // namespace

bool OstrelURL::isValid(WideView text) {
  const Kind kind = URLKindFromText(text);
  bool valid = IsSupported(kind);
  uint32_t index = 0;
  ForEachComponent(text, [&](WideView each) { valid = valid && IsValidAt(index++, each, kind); });
  return valid;
}

bool OstrelURL::isValidDatabaseName(WideView name) {
  return name.size() >= kMinDatabaseNameLength && name.size() <= kMaxDatabaseNameLength &&
         name.find_first_of(u"\\/:*?\"<>|") == WideView::npos;
}

bool OstrelURL::isValidHostName(WideView name) {
  const char16_t* cursor = name.data();
  const char16_t* end = cursor + name.size();
  const char16_t* hostBegin = nullptr;
  const char16_t* hostEnd = nullptr;
  return ScanHostName(cursor, end, hostBegin, hostEnd) == ScanStatus::Complete && cursor == end;
}

bool OstrelURL::isValidComponent(WideView component) {
  return component.find(kSeparator) == WideView::npos;
}

OstrelURL::OstrelURL(WideView text) { parse(text); }

OstrelURL::OstrelURL(const WideString* first, const WideString* last, Kind kind)
    : components_(first, last), kind_(kind) {
  if (!IsSupported(kind)) throw WithLocation(InvalidArgument(), kBadRangeKind);
}

OstrelURL::OstrelURL(const OstrelURL& url, const WideString* position)
    : components_(url.begin(), position), kind_(url.kind_) {}

OstrelURL::OstrelURL(const WideString& machine, const WideString& database, const QuarnURL& rest)
    : kind_(Kind::Absolute) {
  appendComponent(machine);
  appendComponent(database);
  if (rest.empty()) return;
  WideString text = rest.getString();
  append(OstrelURL(text.erase(0, kAbsolutePrefixLength)));
}

void OstrelURL::parse(WideView text) {
  if (!isValid(text)) throw WithLocation(SyntaxError(text), kUnparsable);
  OstrelURL result(*this);
  result.kind_ = URLKindFromText(text);
  ForEachComponent(text, [&](WideView each) { result.components_.emplace_back(each); });
  swap(result);
}

void OstrelURL::setKind(Kind kind) {
  if (!IsSupported(kind)) throw WithLocation(InvalidArgument(), kBadNewKind);
  const auto check = [&](uint32_t index, ThrowSite site) {
    if (kind == Kind::Absolute && index < size() && !IsValidAt(index, components_[index], kind)) {
      throw WithLocation(SyntaxError(components_[index]), site);
    }
  };
  check(kMachine, kBadMachine);
  check(kDatabase, kBadDatabaseName);
  kind_ = kind;
}

void OstrelURL::appendComponent(const WideString& component) {
  if (!isValidComponent(component)) {
    throw WithLocation(SyntaxError(component), kSeparatorInComponent);
  }
  if (!followsRules() || !IsValidAt(size(), component, kind_)) {
    throw WithLocation(SyntaxError(component), kBadAppendedComponent);
  }
  components_.push_back(component);
}

void OstrelURL::append(const OstrelURL& other) {
  OstrelURL result(*this);
  std::copy(other.begin(), other.end(), std::back_inserter(result.components_));
  if (!result.followsRules()) throw WithLocation(SyntaxError(other.getString()), kBadAppendedURL);
  swap(result);
}

void OstrelURL::removeLast() {
  if (!empty()) components_.pop_back();
}

void OstrelURL::swap(OstrelURL& other) noexcept {
  components_.swap(other.components_);
  std::swap(kind_, other.kind_);
}

void OstrelURL::canonicalizeLocalMachine(bool useCache) {
  canonicalizeMachineAt(kMachine, useCache);
}

void OstrelURL::canonicalizeLocalMachines(bool useCache) {
  canonicalizeMachineAt(kMachine, useCache);
  canonicalizeMachineAt(kVariableMachine, useCache);
}

QuarnURL OstrelURL::toQuarnURL() const {
  // Parsed as one text, since a relative URL would split the machine's name at its dots.
  const WideString* variable = begin() + std::min(kVariableMachine, size());
  return QuarnURL(URLKindPrefix(Kind::Absolute) + Join(variable, end()));
}

WideString OstrelURL::getString() const {
  return empty() ? WideString() : URLKindPrefix(kind_) + Join(begin(), end());
}

bool OstrelURL::operator==(const OstrelURL& other) const {
  return kind_ == other.kind_ && components_ == other.components_;
}

bool OstrelURL::operator<(const OstrelURL& other) const {
  return std::lexicographical_compare(begin(), end(), other.begin(), other.end());
}

uint32_t OstrelURL::serializedSize() const {
  return SafeInteger(components_.serializedSize()) + sizeof kind_;
}

void OstrelURL::serialize(uint8_t*& cursor, const uint8_t* end) const {
  EnsureWritable(serializedSize(), cursor, end);
  Serialize(kind_, cursor, end);
  components_.serialize(cursor, end);
}

void OstrelURL::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* next = cursor;
  const auto kind = Deserialize<Kind>(next, end);
  components_ = DeserializeVector<WideString>(next, end);
  kind_ = kind;
  cursor = next;
}

bool OstrelURL::followsRules() const {
  for (uint32_t index = 0; index < size(); ++index) {
    if (!IsValidAt(index, components_[index], kind_)) return false;
  }
  return true;
}

void OstrelURL::canonicalizeMachineAt(uint32_t index, bool useCache) {
  if (kind_ != Kind::Absolute || index >= size()) return;
  if (!osdep::IsLocalHostName(components_[index])) return;
  components_[index] = useCache ? osdep::GetCachedLocalHostName() : osdep::GetLocalHostName(false);
}

void ReplaceCharacters(WideString& text, char16_t replacement, WideView set) {
  for (char16_t& unit : text) {
    if (unit == kSeparator || set.find(unit) != WideView::npos) unit = replacement;
  }
}

}  // namespace kq::vel
