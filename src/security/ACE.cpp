#include "security/ACE.h"

#include <utility>

#include "security/Record.h"

namespace kq::security {
namespace {

constexpr uint32_t kHasPrincipal = 1;
constexpr uint32_t kHasRights = 2;
constexpr uint32_t kHasStore = 4;

auto WithFields(const ACE& ace, auto visit) {
  return visit(Field{kHasPrincipal, ace.principalGuid()}, Field{kHasRights, ace.rights()},
               Field{kHasStore, ace.storeGuid()});
}

}  // namespace

void ACE::swap(ACE& other) noexcept { std::swap(*this, other); }

uint32_t ACE::serializedSize() const { return WithFields(*this, RecordSizer()); }

void ACE::serialize(uint8_t*& cursor, const uint8_t* end) const {
  WithFields(*this, RecordWriter{cursor, end});
}

void ACE::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  RecordReader record(cursor, end);
  ACE result(*this);
  record.read(kHasPrincipal, result.principalGuid_);
  record.read(kHasRights, result.rights_);
  record.read(kHasStore, result.storeGuid_);
  swap(result);
  cursor = record.end();
}

}  // namespace kq::security
