/*
 * Browses a scripted engine on this machine through the library's own browser, and checks what
 * becomes of listings that end well, break off, grow too long or hold no message of their kind. A
 * browse returns its result after the listing has ended, so the fixture runs it on a second thread
 * while the test's thread plays the engine: it accepts, checks the request, sends one variable and
 * then whatever the test adds. The listing stays in the browser, from which items are then taken
 * one at a time until none is left.
 */
#include "interfaces/Browser.h"

#include <algorithm>
#include <future>
#include <new>

#include <gtest/gtest.h>

#include "companions/network/ScriptedEngine.h"
#include "interfaces/Sockets.h"
#include "kq/vel/DLLAlloc.h"
#include "kq/vel/osdep/HostName.h"
#include "kq/vel/osdep/SysString.h"
#include "network/browser/BrowserListing.h"
#include "support/Bytes.h"
#include "support/allocation/FailEachAllocation.h"

namespace kq::net {
namespace {

class BrowserLibrary : public testing::Test {
 protected:
  void SetUp() override {
    ComPtr<IUnknown> session;
    ASSERT_TRUE(NewQuarnSession(session.put()));
    ASSERT_TRUE(NewQuarnBrowser(session.get(), nullptr, browser_.put()));
  }

  // Takes what remains of the listing up to the first failure, so a second call without a rewind
  // or a new browse finds nothing. A listing that was dropped gives an empty vector too, which is
  // why the tests check the browse's result beside it.
  std::vector<std::u16string> names() {
    std::vector<std::u16string> names;
    for (BrowseItem item{}; Succeeded(browser_->nextItem(BrowseItem::Name, &item));)
      names.emplace_back(vel::osdep::SysString(item.name).get());
    return names;
  }

  // Browses while the engine sends one variable and then does `ending`.
  HResult browseWith(const std::function<void()>& ending) {
    // On a thread of its own, because the result waits for messages that this thread has yet to
    // send. The lambda's references stay good, as the function doesn't return before the result is
    // there.
    auto result =
        std::async(std::launch::async, [&] { return browser_->browse(uR"(\\localhost\p\f\)"); });
    engine_.accept();
    // The engine sees neither the machine nor the closing backslash: of `\\localhost\p\f\` it gets
    // `p\f`.
    EXPECT_TRUE(engine_.expect<wire::Browse>().path == uR"(p\f)");
    // Sent ahead of every ending, so that a listing that fails has an item to lose, and an empty
    // names() shows that it was dropped.
    engine_.peer().send(wire::BrowseEntry{BrowseKind::Variable, u"v", {}}, VarData(true));
    ending();
    return result.get();
  }

  test::ScriptedEngine engine_;
  ComPtr<IQuarnBrowser> browser_;
};

TEST_F(BrowserLibrary, TheRootHasThisMachineAndEachRegisteredOneOnce) {
  const std::u16string local(vel::osdep::GetLocalHostName(false));
  // "rig" and "RIG" count as one machine, which keeps the spelling that came first, and "Gone"
  // below takes "gone" out again. This machine is registered too, yet is listed once.
  for (const char16_t* machine : {u"rig", u"RIG", u"gone", local.c_str()})
    EXPECT_TRUE(KTP_RegisterBrowserMachine(machine));
  // A backslash would split the name into parts of a path.
  EXPECT_FALSE(KTP_RegisterBrowserMachine(uR"(a\b)"));
  EXPECT_TRUE(KTP_UnregisterBrowserMachine(u"Gone"));

  ASSERT_EQ(browser_->browse(uR"(\\)"), hresult::kOk);
  // The order counts as well: this machine comes first, then the registered one.
  EXPECT_EQ(names(), (std::vector<std::u16string>{local, u"rig"}));
}

TEST(RegisteredMachines, RunningOutOfMemoryIsNoUnreadableList) {
  // What FailEachAllocation asks of a call that was refused memory, and what else it may return.
  constexpr int32_t kOutOfMemory = -6394;
  constexpr int32_t kUnreadable = -1;
  ASSERT_TRUE(KTP_RegisterBrowserMachine(u"rig"));
  vel::Vector<vel::WideString> machines;
  test::FailEachAllocation({
      .call = [&]() -> int32_t {
        try {
          // A list that can't be read gives false, and a lack of memory throws. Were the second
          // reported as the first, the call would return -1 where -6394 is asked for.
          return KTP_GetBrowserMachines(&machines) ? 0 : kUnreadable;
        } catch (const std::bad_alloc&) {
          return kOutOfMemory;
        }
      },
      .afterFailure = [&] { EXPECT_TRUE(machines.empty()); },
      .afterSuccess =
          [&] {
            // Searched for rather than compared with a whole list, since other tests of the same
            // process may have registered machines too.
            EXPECT_NE(std::find(machines.begin(), machines.end(), u"rig"), machines.end());
            // The temporary takes the storage and frees it at the end of the statement, so nothing
            // of this call's list stays behind.
            vel::Vector<vel::WideString>().swap(machines);
          },
  });
}

TEST_F(BrowserLibrary, AListingIsWholeOrFails) {
  EXPECT_EQ(browseWith([&] { engine_.peer().send(wire::BrowseEnd{}); }), hresult::kOk);
  EXPECT_EQ(names(), std::vector<std::u16string>{u"v"});

  // One variable has arrived, but no end of the listing, so what came is not passed off as a whole
  // one.
  EXPECT_EQ(browseWith([&] { engine_.hangUp(); }), hresult::kDisconnected);
  EXPECT_TRUE(names().empty());
  // An engine may send this message, but not as part of a listing.
  EXPECT_EQ(browseWith([&] { engine_.peer().send(wire::WritesDone{}); }), hresult::kInvalidPacket);

  // From here on no engine can answer, so the second result below comes from the path itself,
  // which names no machine.
  engine_.stopListening();
  EXPECT_EQ(browser_->browse(uR"(\\.)"), hresult::kServiceNotRunning);
  EXPECT_EQ(browser_->browse(u"p"), hresult::kInvalidPath);
}

// An engine may send a listing without end; the caller's memory is not to follow it.
TEST_F(BrowserLibrary, AListingBeyondItsLimitsFails) {
  const test::Bytes large(64 << 20, 1);
  // The variable from browseWith counts: with kMostListingEntries - 1 more the listing is exactly
  // full, and with one further entry it is over. The third case gets its size from values of 64
  // MiB each instead of from its number of entries.
  const struct {
    size_t entries;  // Beside the one variable of browseWith.
    VarData value;
    HResult result;
  } cases[] = {
      {kMostListingEntries - 1, VarData(), hresult::kOk},
      {kMostListingEntries, VarData(), hresult::kCacheOverflow},
      {kMostListingBytes / large.size(), VarData::newRaw(large.data(), large.size()),
       hresult::kCacheOverflow},
  };
  // Plain names, since clang 14 lets no lambda capture a structured binding.
  for (const auto& testCase : cases) {
    const size_t entries = testCase.entries;
    const VarData& value = testCase.value;
    const HResult result = testCase.result;
    const auto sendListing = [&] {
      wire::ByteQueue batch;
      for (size_t i = 0; i < entries; ++i) {
        wire::Append(batch, wire::BrowseEntry{BrowseKind::Variable, u"w", {}},
                     wire::OutgoingValue(value));
        // Small entries gather until the batch has 1 MiB, while one with a 64 MiB value leaves at
        // once. The second condition lets the last batch go however small it is; without it, the
        // entries at the end would never be sent.
        if (batch.size() < (1 << 20) && i + 1 < entries) continue;
        // False once the library has hung up.
        if (!engine_.peer().sendBytes(batch.bytes())) return;
        batch.clear();
      }
      engine_.peer().send(wire::BrowseEnd{});
    };
    EXPECT_EQ(browseWith(sendListing), result) << entries;
    if (Failed(result)) {
      EXPECT_TRUE(names().empty());
    }
  }
}

TEST_F(BrowserLibrary, OutlivesTheSocketService) {
  // The browser from SetUp is replaced by one made while the service runs, so that the stop below
  // comes within the life of the browser under test.
  StartQuarnSockets();
  ComPtr<IUnknown> session;
  ASSERT_TRUE(NewQuarnSession(session.put()));
  ASSERT_TRUE(NewQuarnBrowser(session.get(), nullptr, browser_.put()));
  StopQuarnSockets();
  EXPECT_EQ(browseWith([&] { engine_.peer().send(wire::BrowseEnd{}); }), hresult::kOk);
  EXPECT_EQ(names(), std::vector<std::u16string>{u"v"});
}

// What the library's browser is to report of an item, from its record.
struct Described {
  // The fields that the browser says it has filled in, which may be fewer than were asked for.
  uint32_t mask;
  uint16_t kind;
  uint16_t flags;
  std::optional<VarData> value;

  bool operator==(const Described& other) const {
    // Whether both have a value is settled before either is read, so `*other.value` is reached
    // just when `value` holds one and the other does too.
    return std::tie(mask, kind, flags) == std::tie(other.mask, other.kind, other.flags) &&
           value.has_value() == other.value.has_value() && (!value || *value == *other.value);
  }
};

TEST_F(BrowserLibrary, OnlyAVariableIsALeafAndBringsItsValueWhenAsked) {
  // Asked of both items below. The variable answers with its name, flags, kind, value type, number
  // format and value, the folder with the three fields of kPlain.
  constexpr uint32_t kWithValue = 0x60A9;
  constexpr uint32_t kPlain = BrowseItem::Name | BrowseItem::Flags | BrowseItem::Kind;
  constexpr uint32_t kValueFields = BrowseItem::ValueType | BrowseItem::NumberFormat;
  ASSERT_EQ(browseWith([&] {
              engine_.peer().send(wire::BrowseEntry{BrowseKind::Folder, u"f", {}});
              engine_.peer().send(wire::BrowseEnd{});
            }),
            hresult::kOk);

  const auto next = [&](uint32_t fields) {
    BrowseItem item{};
    EXPECT_EQ(browser_->nextItem(fields, &item), hresult::kOk);
    const vel::osdep::SysString name(item.name);
    // Frees the value's bytes with the library's own function on leaving. For an item without a
    // value the pointer stays null, and a unique_ptr calls no deleter then.
    const std::unique_ptr<uint8_t, void (*)(void*)> bytes(item.value, vel::DLLFree);
    Described described{item.mask, item.kind, item.flags, std::nullopt};
    if (item.mask & BrowseItem::Value) {
      const uint8_t* cursor = bytes.get();
      described.value.emplace().deserializeFramed(cursor, cursor + item.valueLength,
                                                  VarData::kCompact);
      EXPECT_EQ(item.valueType, static_cast<uint16_t>(VarDataType::Bool));
    }
    return described;
  };
  // The variable that browseWith sends comes first and the folder after it, in the order in which
  // the engine sent them.
  EXPECT_EQ(next(kWithValue),
            (Described{kPlain | kValueFields | BrowseItem::Value, BrowseKind::Variable,
                       BrowseItem::kLeafFlag, VarData(true)}));
  EXPECT_EQ(next(kWithValue), (Described{kPlain, BrowseKind::Folder, 0, std::nullopt}));

  // Goes back to the first item of the listing already held: no engine is asked again.
  ASSERT_EQ(browser_->rewind(), hresult::kOk);
  EXPECT_EQ(next(kPlain), (Described{kPlain, BrowseKind::Variable, BrowseItem::kLeafFlag, {}}));
  EXPECT_EQ(next(kPlain), (Described{kPlain, BrowseKind::Folder, 0, {}}));
  // Both items are taken, so the end of the listing shows as a failure and not as an empty item.
  BrowseItem none{};
  EXPECT_EQ(browser_->nextItem(kWithValue, &none), hresult::kFail);
}

}  // namespace
}  // namespace kq::net
