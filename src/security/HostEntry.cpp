/*
 * Writes a host entry as a record and reads it back, with WithFields giving the sizer and the
 * writer the same fields in the order that deserialize follows.
 */
#include "security/HostEntry.h"

#include <utility>

#include "security/Record.h"

namespace kq::security {
namespace {

constexpr uint32_t kHasHost = 1;
constexpr uint32_t kHasRights = 2;

auto WithFields(const HostEntry& entry, auto visit) {
  return visit(Field{kHasHost, entry.host()}, Field{kHasRights, entry.rights()});
}

}  // namespace

void HostEntry::swap(HostEntry& other) noexcept {
  host_.swap(other.host_);
  std::swap(rights_, other.rights_);
}

uint32_t HostEntry::serializedSize() const { return WithFields(*this, RecordSizer()); }

void HostEntry::serialize(uint8_t*& cursor, const uint8_t* end) const {
  WithFields(*this, RecordWriter{cursor, end});
}

void HostEntry::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  RecordReader record(cursor, end);
  // Reading goes into a copy, so a throw leaves this entry untouched, and a field that the record
  // lacks keeps its present value.
  HostEntry result(*this);
  record.read(kHasHost, result.host_);
  record.read(kHasRights, result.rights_);
  swap(result);
  cursor = record.end();
}

}  // namespace kq::security
