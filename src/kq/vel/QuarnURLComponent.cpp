#include <utility>

#include "kq/vel/QuarnURL.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::vel {
namespace {

constexpr ThrowSite kBadNameSeparator{"QuarnURL", 662};
constexpr ThrowSite kEmptyName{"QuarnURL", 665};
constexpr ThrowSite kBadParentSeparator{"QuarnURL", 676};
constexpr ThrowSite kBadNewSeparator{"QuarnURL", 692};
constexpr ThrowSite kSeparatorOfLeading{"QuarnURL", 695};
constexpr ThrowSite kNameOfParent{"QuarnURL", 706};
constexpr ThrowSite kEmptyNewName{"QuarnURL", 715};

constexpr uint8_t kParentFlag = 1;
constexpr uint8_t kLeadingFlag = 2;
constexpr uint8_t kSeparatorFlag = 4;

}  // namespace

void QuarnURL::checkSeparator(char16_t separator, ThrowSite site) {
  if (!IsURLSeparator(separator)) throw WithLocation(SyntaxError(WideView(&separator, 1)), site);
}

QuarnURL::Component::Component(char16_t separator, WideView name)
    : name_(name), separator_(separator), isParent_(false), isLeading_(separator == 0) {
  if (!isLeading_) checkSeparator(separator, kBadNameSeparator);
  if (name.empty()) throw WithLocation(SyntaxError(), kEmptyName);
}

QuarnURL::Component::Component(char16_t separator)
    : separator_(separator), isParent_(true), isLeading_(separator == 0) {
  if (!isLeading_) checkSeparator(separator, kBadParentSeparator);
}

void QuarnURL::Component::setSeparator(char16_t separator) {
  checkSeparator(separator, kBadNewSeparator);
  if (isLeading_) throw WithLocation(SyntaxError(WideView(&separator, 1)), kSeparatorOfLeading);
  separator_ = separator;
}

const WideString& QuarnURL::Component::name() const {
  if (isParent_) throw WithLocation(SyntaxError(), kNameOfParent);
  return name_;
}

void QuarnURL::Component::setName(WideView name) {
  if (name.empty()) throw WithLocation(SyntaxError(), kEmptyNewName);
  name_ = name;
  isParent_ = false;
}

void QuarnURL::Component::setParent(bool isParent) {
  if (isParent) name_.clear();
  isParent_ = isParent;
}

void QuarnURL::Component::setLeading(bool isLeading) {
  isLeading_ = isLeading;
  if (isLeading) {
    separator_ = 0;
  } else if (separator_ == 0) {
    separator_ = u'\\';
  }
}

void QuarnURL::Component::swap(Component& other) noexcept {
  name_.swap(other.name_);
  std::swap(separator_, other.separator_);
  std::swap(isParent_, other.isParent_);
  std::swap(isLeading_, other.isLeading_);
}

bool QuarnURL::Component::operator==(const Component& other) const {
  return isParent_ == other.isParent_ && (isParent_ || name_ == other.name_);
}

bool QuarnURL::Component::operator<(const Component& other) const {
  return !other.isParent_ && (isParent_ || name_ < other.name_);
}

uint32_t QuarnURL::Component::serializedSize() const {
  return SafeInteger(name_.serializedSize()) + sizeof(uint8_t) +
         (separator_ != 0 ? sizeof separator_ : 0);
}

void QuarnURL::Component::serialize(uint8_t*& cursor, const uint8_t* end) const {
  EnsureWritable(serializedSize(), cursor, end);
  const uint8_t flags = (isParent_ ? kParentFlag : 0) | (isLeading_ ? kLeadingFlag : 0) |
                        (separator_ != 0 ? kSeparatorFlag : 0);
  Serialize(flags, cursor, end);
  if (separator_ != 0) Serialize(separator_, cursor, end);
  name_.serialize(cursor, end);
}

void QuarnURL::Component::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  const uint8_t* next = cursor;
  const auto flags = Deserialize<uint8_t>(next, end);
  const char16_t separator = (flags & kSeparatorFlag) != 0 ? Deserialize<char16_t>(next, end) : 0;
  name_.deserialize(next, end);
  separator_ = separator;
  isParent_ = (flags & kParentFlag) != 0;
  isLeading_ = (flags & kLeadingFlag) != 0;
  cursor = next;
}

}  // namespace kq::vel
