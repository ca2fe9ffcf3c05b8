#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "security/ACL.h"

namespace kq::engine {

struct Rights {
  bool read = true;
  bool write = true;

  bool operator==(const Rights&) const = default;
};

// The access-control lists of a node and of those above it. It never changes, so threads share it.
class Protection {
 public:
  // Null where no list restricts anybody.
  using Pointer = std::shared_ptr<const Protection>;

  Protection(const Pointer& above, const security::ACL& acl);

  // What every list grants the user "(Nobody)" at the address, which is in network byte order.
  Rights rightsOf(uint32_t address) const;
  // Whether that may wait for a name server.
  bool needsNameServer() const;

 private:
  std::vector<security::ACL> acls_;
};

// Gives nodes that are protected alike the same object, so that a peer's rights to thousands of
// variables are worked out once, and so that an unchanged protection is known by its address.
class Protections {
 public:
  Protection::Pointer below(const Protection::Pointer& above, const security::ACL& acl);
  void forgetUnused();

 private:
  const security::ACL unrestricted_;
  std::map<std::pair<Protection::Pointer, std::vector<uint8_t>>, Protection::Pointer> known_;
};

}  // namespace kq::engine
