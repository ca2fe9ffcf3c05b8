#pragma once

#include <cstring>

#include "platform/Hosts.h"

namespace kq::platform {

// For both sides of the seam: a copy of the system's `hostent`, if there is one and it is IPv4.
template <class HostEntry>
std::optional<HostRecord> HostRecordOf(const HostEntry* entry) {
  if (!entry || entry->h_length != sizeof(uint32_t)) return {};
  HostRecord record;
  record.name = entry->h_name;
  for (char** alias = entry->h_aliases; alias && *alias; ++alias) {
    record.aliases.emplace_back(*alias);
  }
  for (char** address = entry->h_addr_list; *address; ++address) {
    std::memcpy(&record.addresses.emplace_back(), *address, sizeof(uint32_t));
  }
  return record;
}

}  // namespace kq::platform
