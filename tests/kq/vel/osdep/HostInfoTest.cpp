#include "kq/vel/osdep/HostInfo.h"

#include <atomic>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/osdep/MachineSetting.h"
#include "kq/vel/osdep/OSException.h"
#include "support/ChildProcess.h"
#include "support/Printers.h"
#include "support/Throws.h"
#include "support/Wait.h"

namespace kq::vel::osdep {
namespace {

using platform::HostRecord;
using test::ThrowsAt;

constexpr uint32_t Address(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return a | b << 8 | c << 16 | d << 24;
}

constexpr uint32_t kOwn = Address(192, 0, 2, 1);
constexpr uint32_t kForeign = Address(192, 0, 2, 2);

// No name server is ever asked about this: a query can't hold a label of more than 63 bytes.
WideString Unresolvable(char16_t letter = u'x') { return WideString(64, letter); }

void ConfigureMachineName(const WideString& name) {
  RegKey(RegKey::LocalMachine, u"Quarn", false, true).setString(u"MachineName", name);
}

// Sets the TCP/IP domain, which lies outside the keys that each test gets afresh.
class Domain {
 public:
  ~Domain() { set(before_ ? before_->c_str() : nullptr); }

  void set(const char16_t* domain) {
    key_.setString(u"Domain", domain);
    if (!domain) key_.deleteValue(u"Domain");
  }

 private:
  static constexpr char16_t kKey[] = uR"(SYSTEM\CurrentControlSet\Services\Tcpip\Parameters)";

  RegKey key_{RegKey::LocalMachine, kKey, false, true, u""};
  std::optional<WideString> before_ =
      ReadMachineSetting(kKey, u"Domain", RegKey::LocalMachine, u"");
};

std::atomic<int> lookups;

std::optional<HostRecord> LookUpInTable(const char* name) {
  ++lookups;
  const HostRecord hosts[] = {
      {"rig", {"bench"}, {kOwn}}, {"second", {}, {kForeign, kOwn}}, {"other", {}, {kForeign}}};
  for (const HostRecord& host : hosts) {
    if (host.name == name) return host;
  }
  return {};
}

TEST(HostName, TakesTheStoredDomainUnlessItHasOne) {
  Domain domain;
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {nullptr, u"rig"}, {u"lab.test", u"rig.lab.test"}, {u".lab", u"rig.lab"}, {u"", u"rig."}};
  ConfigureMachineName(u"rig");
  for (const auto& [stored, full] : cases) {
    domain.set(stored);
    EXPECT_EQ(GetLocalHostName(true), full);
    EXPECT_EQ(GetLocalHostName(false), u"rig");
    EXPECT_EQ(AppendDomain(u"a.b"), u"a.b");
  }
}

// The cache and the instance of HostInfo belong to the process, so these learn in a process of
// their own what a process finds at its start.
const test::ChildRole kNamer("HostNamer", [](const test::Arguments&) {
  const SocketInit sockets;
  test::Say(AnsiString(GetCachedLocalHostName()).c_str());
  ConfigureMachineName(u"rig");
  test::Say(AnsiString(GetLocalHostName(false)).c_str());
  test::Say(AnsiString(GetCachedLocalHostName()).c_str());
  return 0;
});

const test::ChildRole kResolver("HostResolver", [](const test::Arguments&) {
  ConfigureMachineName(Unresolvable());
  for (const WideString& name : {Unresolvable(), WideString(u"LOCALHOST"), WideString(u"127.0.0.1"),
                                 WideString(u"127.255.255.254")}) {
    test::Say((IsLocalHostName(name) ? "local " : "remote ") +
              std::to_string(GetRemoteHostAddress(name)));
  }
  test::Say(GetRemoteHostName("127.0.0.2", false).c_str());
  return 0;
});

TEST(HostName, TheRegistryOverridesTheSystemButNotTheCache) {
  const SocketInit sockets;
  const std::string system = platform::HostName().value();
  test::ChildProcess namer(kNamer);
  EXPECT_EQ(namer.readLine(), system);
  EXPECT_EQ(namer.readLine(), "rig");
  EXPECT_EQ(namer.readLine(), system);
  EXPECT_EQ(namer.wait(), 0);
}

TEST(HostInfo, KnowsItsOwnNamesAndAddressesWithoutFurtherLookups) {
  ConfigureMachineName(u"rig");
  HostInfo info(true, LookUpInTable);
  lookups = 0;
  for (const char16_t* name : {u"RIG", u"Bench", u"LocalHost"}) EXPECT_TRUE(info.isLocalName(name));
  EXPECT_TRUE(info.isLocalName(WideString(platform::HostName().value())));
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(info.firstAddress(), kOwn);
  EXPECT_TRUE(info.isLocalAddress(Address(127, 0, 0, 1)));
  EXPECT_FALSE(info.isLocalAddress(kForeign));

  HostInfo idle(false, LookUpInTable);
  EXPECT_FALSE(idle.isLocalName(u"rig"));
  EXPECT_EQ(idle.firstAddress(), 0u);
  EXPECT_EQ(lookups, 0);

  ConfigureMachineName(u"unlisted");
  const HostInfo unlisted(true, LookUpInTable);
  EXPECT_EQ(unlisted.hostEntry().name, "unlisted");
  EXPECT_EQ(unlisted.hostEntry().addresses, std::vector{Address(127, 0, 0, 1)});
}

TEST(HostInfo, RemembersLocalNamesAndTheLast50Others) {
  ConfigureMachineName(u"rig");
  HostInfo info(true, LookUpInTable);
  EXPECT_TRUE(info.isLocalName(u"second"));
  EXPECT_FALSE(info.isLocalName(u"other"));
  for (int i = 1; i < 50; ++i) EXPECT_FALSE(info.isLocalName(WideString(std::to_string(i))));

  lookups = 0;
  EXPECT_FALSE(info.isLocalName(u"OTHER"));
  EXPECT_EQ(lookups, 0);
  EXPECT_FALSE(info.isLocalName(u"50"));
  EXPECT_FALSE(info.isLocalName(u"1"));
  EXPECT_TRUE(info.isLocalName(u"SECOND"));
  EXPECT_EQ(lookups, 1);
  EXPECT_FALSE(info.isLocalName(u"other"));
  EXPECT_EQ(lookups, 2);
}

TEST(HostInfo, ASlowLookupHoldsUpNoOtherQuestion) {
  static std::atomic<bool> asked;
  static std::atomic<bool> answered;
  HostInfo info(true, [](const char* name) -> std::optional<HostRecord> {
    if (std::string_view(name) != "slow") return {};
    asked = true;
    EXPECT_TRUE(test::WaitUntil([] { return answered.load(); }));
    return {};
  });
  auto slow = std::async(std::launch::async, [&] { return info.isLocalName(u"slow"); });
  EXPECT_TRUE(test::WaitUntil([] { return asked.load(); }));
  EXPECT_TRUE(info.isLocalName(u"localhost"));
  answered = true;
  EXPECT_FALSE(slow.get());
}

TEST(HostResolution, WhateverMeansThisMachineIsLoopback) {
  test::ChildProcess resolver(kResolver);
  for (int name = 0; name < 4; ++name)
    EXPECT_EQ(resolver.readLine(), "local " + std::to_string(Address(127, 0, 0, 1))) << name;
  EXPECT_EQ(resolver.readLine(), AnsiString(Unresolvable()).c_str());
  EXPECT_EQ(resolver.wait(), 0);

  for (const uint32_t address :
       {0u, Address(127, 0, 0, 0), Address(127, 255, 255, 255), kForeign}) {
    EXPECT_FALSE(IsLocalAddress(address)) << address;
  }
  for (const WideString& name : {WideString(), WideString(513, u'x'), WideString(u"192.0.2.2")}) {
    EXPECT_FALSE(IsLocalHostName(name));
  }
  EXPECT_EQ(GetRemoteHostAddress(u"192.0.2.2"), kForeign);
}

TEST(HostResolution, ThrowsForWhatCannotBeResolved) {
  ConfigureMachineName(Unresolvable());
  EXPECT_TRUE(ThrowsAt<NotResolvedException>("GetRemoteHostAddress", 67,
                                             [&] { GetRemoteHostAddress(Unresolvable(u'y')); }));
  const std::pair<AnsiString, uint32_t> cases[] = {
      {"", 94}, {AnsiString(513, '1'), 94}, {"localhost", 102}, {"1.2.3.256", 102}};
  for (const auto& bad : cases) {
    EXPECT_TRUE(ThrowsAt<NotResolvedException>("GetRemoteHostName", bad.second,
                                               [&] { GetRemoteHostName(bad.first, false); }));
  }
}

TEST(HostResolution, TheEmptyNameIsThisMachinesOwnEntry) {
  const SocketInit sockets;
  const auto own = platform::FindHostByName("");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->addresses,
            platform::FindHostByName(platform::HostName().value().c_str()).value().addresses);
  // Which then counts as this machine only if its address is one of this machine's.
  EXPECT_EQ(GetRemoteHostAddress(WideString()),
            GetRemoteHostAddress(WideString(platform::FormatAddress(own->addresses.at(0)))));
}

TEST(HostResolution, TheSystemKnowsLoopbackBothWays) {
  const SocketInit sockets;
  const uint32_t address = platform::FindHostByName("localhost").value().addresses.at(0);
  EXPECT_EQ(platform::FormatAddress(address), "127.0.0.1");
  EXPECT_FALSE(platform::FindHostByAddress(address).value().name.empty());
}

}  // namespace
}  // namespace kq::vel::osdep
