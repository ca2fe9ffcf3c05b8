// Takes the input as the record of an access-control list and of a token. A reader must move by
// exactly the record's length, or throw and change nothing; what it accepts must survive being
// written and read again.

#include <cstdint>

#include "fuzz/BinaryForm.h"
#include "fuzz/Require.h"
#include "kq/vel/exception/Exceptions.h"
#include "security/ACL.h"
#include "security/AccessToken.h"
#include "security/HostPatterns.h"

namespace {

using namespace kq::security;
using kq::test::BinaryForm;
using kq::test::Require;

template <typename T>
void Read(T& value, const uint8_t* data, const uint8_t* end) {
  const auto before = BinaryForm(value);
  const uint8_t* cursor = data;
  try {
    value.deserialize(cursor, end);
  } catch (const kq::vel::Exception&) {
    Require(cursor == data && BinaryForm(value) == before, "a failed read changes nothing");
    return;
  }
  const auto consumed = cursor - data;
  Require(cursor <= end && consumed == kq::vel::Deserialize<uint32_t>(data, end),
          "the cursor moves by the record's length");

  const auto record = BinaryForm(value);
  cursor = record.data();
  Require(BinaryForm(T(cursor, cursor + record.size())) == record, "a record reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AccessToken token({}, {}, 0);
  Read(token, data, data + size);
  ACL acl;
  Read(acl, data, data + size);

  // Any other host would be looked up on the network.
  for (const HostEntry& entry : acl.hostEntries()) {
    if (!IsAddressPattern(entry.host())) return 0;
  }
  const AccessRights rights = acl.tokenRights(token);
  Require(rights.granted() == ~rights.denied(), "each right is either granted or denied");
  return 0;
}
