#include "security/ACL.h"

#include <algorithm>
#include <utility>

#include "security/Record.h"

namespace kq::security {
namespace {

constexpr uint32_t kHasACEs = 1;
constexpr uint32_t kHasHostEntries = 2;
constexpr uint32_t kIsStrict = 8;

auto WithFields(const ACL& acl, auto visit) {
  return visit(Field{kHasACEs, acl.aces(), !acl.aces().empty()},
               Field{kHasHostEntries, acl.hostEntries(), !acl.hostEntries().empty()},
               Field{kIsStrict, NoBytes(), acl.strictHostResolution()});
}

// In what follows, `found` is an entry of the list or its end.

template <typename Entry>
bool Get(const vel::Vector<Entry>& list, const Entry* found, Entry& result) {
  if (found == list.end()) return false;
  result = *found;
  return true;
}

template <typename Entry>
void Remove(vel::Vector<Entry>& list, const Entry* found) {
  if (found == list.end()) return;
  for (uint32_t i = found - list.begin(); i + 1 < list.size(); ++i) list[i].swap(list[i + 1]);
  list.pop_back();
}

// Gives the found entry the rights of the new one, or appends that and returns true.
template <typename Entry>
bool Set(vel::Vector<Entry>& list, const Entry* found, const Entry& entry) {
  const bool isNew = found == list.end();
  if (isNew) {
    list.push_back(entry);
  } else {
    list[found - list.begin()].setRights(entry.rights());
  }
  return isNew;
}

template <typename Entry>
void Merge(vel::Vector<Entry>& list, const Entry* found, Entry entry) {
  if (found != list.end()) {
    AccessRights rights = found->rights();
    rights.merge(entry.rights());
    entry.setRights(rights);
  }
  Set(list, found, entry);
}

template <typename Entry>
bool AreEqualAsSets(const vel::Vector<Entry>& a, const vel::Vector<Entry>& b) {
  const auto includes = [](const vel::Vector<Entry>& whole, const vel::Vector<Entry>& part) {
    return std::all_of(part.begin(), part.end(), [&](const Entry& entry) {
      return std::find(whole.begin(), whole.end(), entry) != whole.end();
    });
  };
  return includes(a, b) && includes(b, a);
}

}  // namespace

ACL::ACL(bool strictHostResolution, bool addDefaultHost)
    : strictHostResolution_(strictHostResolution) {
  if (addDefaultHost) setHostEntry(u"*", AccessRights::allGranted());
}

const ACE* ACL::findACE(const vel::Guid& store, const vel::Guid& principal) const {
  return std::find_if(aces_.begin(), aces_.end(), [&](const ACE& ace) {
    return ace.storeGuid() == store && ace.principalGuid() == principal;
  });
}

bool ACL::getACE(const vel::Guid& store, const vel::Guid& principal, ACE& ace) const {
  return Get(aces_, findACE(store, principal), ace);
}

void ACL::removeACE(const vel::Guid& store, const vel::Guid& principal) {
  Remove(aces_, findACE(store, principal));
}

void ACL::setACE(const ACE& ace) { Set(aces_, findACE(ace.storeGuid(), ace.principalGuid()), ace); }

const HostEntry* ACL::findHostEntry(const vel::WideString& host) const {
  return std::find_if(hostEntries_.begin(), hostEntries_.end(),
                      [&](const HostEntry& entry) { return entry.host() == host; });
}

bool ACL::getHostEntry(const vel::WideString& host, HostEntry& entry) const {
  return Get(hostEntries_, findHostEntry(host), entry);
}

void ACL::removeHostEntry(const vel::WideString& host) {
  Remove(hostEntries_, findHostEntry(host));
}

bool ACL::setHostEntry(const vel::WideString& host, const AccessRights& rights) {
  return Set(hostEntries_, findHostEntry(host), HostEntry(host, rights));
}

void ACL::merge(const ACL& other) {
  for (const HostEntry& entry : other.hostEntries_) {
    Merge(hostEntries_, findHostEntry(entry.host()), entry);
  }
  for (const ACE& ace : other.aces_) {
    Merge(aces_, findACE(ace.storeGuid(), ace.principalGuid()), ace);
  }
}

bool ACL::isEquivalent(const ACL& other) const {
  return strictHostResolution_ == other.strictHostResolution_ &&
         AreEqualAsSets(aces_, other.aces_) && AreEqualAsSets(hostEntries_, other.hostEntries_);
}

uint32_t ACL::serializedSize() const { return WithFields(*this, RecordSizer()); }

void ACL::serialize(uint8_t*& cursor, const uint8_t* end) const {
  WithFields(*this, RecordWriter{cursor, end});
}

void ACL::deserialize(const uint8_t*& cursor, const uint8_t* end) {
  RecordReader record(cursor, end);
  // A list that the record lacks was empty; keeping the old one would keep its rights.
  ACL result(record.has(kIsStrict), false);
  record.read(kHasACEs, result.aces_);
  record.read(kHasHostEntries, result.hostEntries_);
  *this = std::move(result);
  cursor = record.end();
}

}  // namespace kq::security
