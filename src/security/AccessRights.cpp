#include "security/AccessRights.h"

#include "security/Record.h"

namespace kq::security {
namespace {

constexpr uint32_t kHasGranted = 1;
constexpr uint32_t kHasDenied = 2;

auto WithFields(const AccessRights& rights, auto visit) {
  return visit(Field{kHasGranted, rights.granted()}, Field{kHasDenied, rights.denied()});
}

}  // namespace

AccessRights::AccessRights(const uint8_t*& cursor, const uint8_t* end) : granted_(0) {
  deserialize(cursor, end);
}

AccessState AccessRights::getState(uint32_t mask) const {
  if ((granted_ & mask) != 0) return AccessState::Granted;
  return (denied_ & mask) != 0 ? AccessState::Denied : AccessState::Unspecified;
}

void AccessRights::setState(uint32_t mask, AccessState state) {
  granted_ = state == AccessState::Granted ? granted_ | mask : granted_ & ~mask;
  denied_ = state == AccessState::Denied ? denied_ | mask : denied_ & ~mask;
}

void AccessRights::merge(const AccessRights& other) {
  denied_ |= other.denied_;
  granted_ = (granted_ | other.granted_) & ~denied_;
}

void AccessRights::fillUnspecified(bool grant) {
  setState(~(granted_ | denied_), grant ? AccessState::Granted : AccessState::Denied);
}

uint32_t AccessRights::serializedSize() const { return WithFields(*this, RecordSizer()); }

void AccessRights::serialize(uint8_t*& cursor, const uint8_t* end) const {
  WithFields(*this, RecordWriter{cursor, end});
}

void AccessRights::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  RecordReader record(cursor, end);
  AccessRights result(*this);
  record.read(kHasGranted, result.granted_);
  record.read(kHasDenied, result.denied_);
  *this = result;
  cursor = record.end();
}

}  // namespace kq::security
