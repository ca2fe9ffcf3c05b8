#include <atomic>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "client/CallbackThread.h"
#include "client/data/QuarnData.h"
#include "hoskel.h"
#include "interfaces/NetworkResults.h"
#include "kq/vel/osdep/RegKey.h"
#include "support/Bytes.h"
#include "support/Lists.h"
#include "support/TempFolder.h"
#include "support/Wait.h"
#include "support/network/ScriptedBrowser.h"
#include "support/network/ScriptedNetwork.h"

namespace kq::test {
namespace {

constexpr uint32_t kAllFields = 0x60A9;
constexpr uint32_t kPlainFields = 0x0089;
// The framed Number 1.5.
const Bytes kNumber = FromHex("0C000000 03000000 000000000000F83F");

struct Item {
  int32_t result = 0;
  std::string name = "(null)";
  uint32_t isLeaf = 0;
  QRBItemType type = 0;
  QRBData data = nullptr;

  bool operator==(const Item&) const = default;
  friend void PrintTo(const Item& item, std::ostream* out) {
    *out << item.result << ' ' << item.name << ' ' << item.isLeaf << ' ' << item.type << ' '
         << item.data;
  }
};

Item Next(QRBBrowser browser) {
  char* name = Stale<char*>();
  Item item{.isLeaf = 9, .type = 9, .data = Stale<QRBData>()};
  item.result = QRBBrowseNextItem(browser, &name, &item.isLeaf, &item.type, &item.data);
  item.name = TakeString(name);
  return item;
}

class Browsing : public testing::Test {
 protected:
  Browsing() {
    QRBFinish();
    ScriptedNetwork::instance().reset();
    script.reset();
    EXPECT_EQ(QRBCreateBrowser(&browser), QRBSuccess);
  }
  ~Browsing() override {
    QRBDisposeBrowser(browser);
    QRBFinish();
    EXPECT_EQ(script.browsers, 0);
    EXPECT_EQ(client::DataHandles::count(), 0U);
  }

  Item only(const ScriptedEntry& entry) {
    script.listing = {entry};
    EXPECT_EQ(QRBBrowse(browser, nullptr), QRBSuccess);
    return Next(browser);
  }

  ScriptedBrowser& script = ScriptedBrowser::instance();
  QRBBrowser browser = nullptr;
};

TEST_F(Browsing, PassesThePathOnAndTranslatesAFailure) {
  std::vector<std::u16string> paths;
  script.onBrowse = [&](const char16_t* path) {
    paths.emplace_back(path);
    return paths.size() < 4 ? hresult::kOk : hresult::kItemDoesNotExist;
  };
  for (const char* path : {static_cast<const char*>(nullptr), "", R"(\\rig\'a.b')"})
    EXPECT_EQ(QRBBrowse(browser, path), QRBSuccess);
  EXPECT_EQ(QRBBrowse(browser, "x"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(paths, (std::vector<std::u16string>{uR"(\\)", uR"(\\)", uR"(\\rig\'a.b')", u"x"}));
}

TEST_F(Browsing, DeliversEachItemOnceAndOutlivesAFinish) {
  script.listing = {{.name = u"hall", .kind = 4, .flags = 0xFFFE}, {.name = u"level", .flags = 3}};
  ASSERT_EQ(QRBBrowse(browser, nullptr), QRBSuccess);
  EXPECT_EQ(Next(browser), (Item{1, "hall", 0, 4}));
  EXPECT_EQ(script.fieldsAskedLast, kAllFields);
  QRBFinish();

  char* name = nullptr;
  uint32_t isLeaf = 0;
  EXPECT_EQ(QRBBrowseNextItem(browser, &name, &isLeaf, nullptr, nullptr), 1);
  EXPECT_EQ(TakeString(name), "level");
  EXPECT_EQ(isLeaf, 1U);
  EXPECT_EQ(script.fieldsAskedLast, kPlainFields);
  EXPECT_EQ(Next(browser), Item());
}

TEST_F(Browsing, TheKindDecidesTypeAndQuoting) {
  constexpr QRBItemType kTypes[] = {0, 1, 2, 0, 4, 4, 4, 7, 8, 0, 0, 7, 7, 0, 0, 8, 8, 17, 0};
  constexpr std::string_view kQuoted = "..q.qqqqq...q..q.q.";
  for (uint16_t kind = 0; kind <= 18; ++kind) {
    EXPECT_EQ(only({.name = u"a.b", .kind = kind}),
              (Item{1, kQuoted[kind] == 'q' ? "'a.b'" : "a.b", 0, kTypes[kind]}))
        << kind;
  }
  EXPECT_EQ(only({.name = u""}).name, "");
}

TEST_F(Browsing, IgnoresFieldsThatTheMaskLacks) {
  EXPECT_EQ(only({.name = u"a.b", .flags = 1, .fields = BrowseItem::Name, .valueType = 3}),
            (Item{1, "a.b"}));
  EXPECT_EQ(only({.fields = 0}), Item{1});
}

TEST_F(Browsing, ASettingLeavesQuotedVariablesAlone) {
  const TempFolder folder;
  vel::osdep::RegKey(vel::osdep::RegKey::LocalMachine, u"Common\\Installer", false, true)
      .setString(u"KQPUBAPPDATADIR", vel::WideString(folder.path()));
  EXPECT_EQ(only({.name = u"'a.b'"}).name, "'''a.b'''");

  folder.write("Quarn/quarn.ini", "[quarn]\nBrowser.SupportVEL7Quoting = True\n");
  EXPECT_EQ(only({.name = u"'a.b'", .kind = 7}).name, "'a.b'");
  EXPECT_EQ(only({.name = u"'a.b'", .kind = 8}).name, "'a.b'");
  EXPECT_EQ(only({.name = u"'a.b'", .kind = 12}).name, "'''a.b'''");
  EXPECT_EQ(only({.name = u"a.b"}).name, "'a.b'");

  folder.write("Quarn/quarn.ini", "[quarn]\nBrowser.SupportVEL7Quoting = maybe\n");
  EXPECT_EQ(only({.name = u"'a.b'"}).name, "'''a.b'''");
}

TEST_F(Browsing, AValueComesBeforeItsDescription) {
  const Item item = only({.fields = kAllFields, .valueType = 2, .value = kNumber});
  double value = 0;
  EXPECT_EQ(QRBGetScalarDataValue(item.data, QRBTypeDouble, &value), QRBSuccess);
  EXPECT_EQ(value, 1.5);
  QRBDisposeData(item.data);
}

TEST_F(Browsing, ATypeAloneGivesDataOfThatType) {
  constexpr uint32_t kType = BrowseItem::ValueType;
  constexpr uint32_t kFormat = kType | BrowseItem::NumberFormat;
  const std::tuple<uint32_t, uint16_t, QRBDataType> cases[] = {
      {kFormat, 3, QRBTypeInt16}, {kType, 3, QRBTypeDouble},        {kFormat, 2, QRBTypeBool},
      {kFormat, 1, QRBTypeEmpty}, {kFormat, 0x1005, QRBTypeString},
  };
  for (const auto& [fields, valueType, expected] : cases) {
    const Item item = only({.fields = fields, .valueType = valueType, .numberFormat = 2});
    QRBDataType type = QRBTypeStruct;
    uint32_t dimensions = 0;
    EXPECT_EQ(QRBGetDataType(item.data, &type, &dimensions), QRBSuccess) << valueType;
    EXPECT_EQ(type, expected) << valueType;
    QRBDisposeData(item.data);
  }
  EXPECT_EQ(only({.fields = kFormat, .valueType = 0}), Item{1});
}

TEST_F(Browsing, AFailedItemLeavesEveryOutCleared) {
  const Bytes truncated(kNumber.begin(), kNumber.end() - 1);
  EXPECT_EQ(only({.flags = 1, .fields = kAllFields, .value = truncated}), Item{QRBErrorUnexpected});
  EXPECT_EQ(only({.fields = kAllFields, .value = kNumber, .result = hresult::kDisconnected}),
            Item{QRBErrorDisconnected});
}

TEST_F(Browsing, RefusesBadArgumentsAndHandles) {
  char* name = nullptr;
  uint32_t isLeaf = 0;
  EXPECT_EQ(QRBCreateBrowser(nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBBrowseNextItem(nullptr, nullptr, &isLeaf, nullptr, nullptr),
            QRBErrorInvalidArgument);
  EXPECT_EQ(QRBBrowseNextItem(browser, &name, nullptr, nullptr, nullptr), QRBErrorInvalidArgument);

  const client::DataHandles::Owned data{client::QuarnData()};
  EXPECT_EQ(QRBDisposeBrowser(browser), QRBSuccess);
  for (QRBBrowser bad :
       {QRBBrowser(), Stale<QRBBrowser>(), reinterpret_cast<QRBBrowser>(data.get()), browser}) {
    EXPECT_EQ(QRBBrowse(bad, nullptr), QRBErrorInvalidBrowserHandle);
    EXPECT_EQ(Next(bad), Item{QRBErrorInvalidBrowserHandle});
    EXPECT_EQ(QRBDisposeBrowser(bad), QRBErrorInvalidBrowserHandle);
  }
}

TEST_F(Browsing, ACallbackMayRegisterMachinesButNotBrowse) {
  const client::CallbackScope callback;
  EXPECT_EQ(QRBCreateBrowser(nullptr), QRBErrorInCallback);
  EXPECT_EQ(QRBBrowse(browser, nullptr), QRBErrorInCallback);
  EXPECT_EQ(QRBBrowseNextItem(browser, nullptr, nullptr, nullptr, nullptr), QRBErrorInCallback);
  EXPECT_EQ(QRBDisposeBrowser(browser), QRBErrorInCallback);
  EXPECT_EQ(QRBRegisterMachine("rig"), QRBSuccess);
}

TEST_F(Browsing, CreationFailsWithTheLayer) {
  QRBBrowser other = nullptr;
  for (bool* refusal : {&ScriptedNetwork::instance().refusesSession, &script.refusesBrowser}) {
    *refusal = true;
    EXPECT_EQ(QRBCreateBrowser(&other), QRBErrorUnexpected);
    EXPECT_EQ(other, nullptr);
    *refusal = false;
  }
}

TEST_F(Browsing, TheLayerMayDropTheReceiverAtOnceOrKeepItAfterAnyEnd) {
  ComPtr<IQuarnBrowserReceiver> kept;
  script.onCreate = [&](IQuarnBrowserReceiver& receiver) {
    receiver.AddRef();
    EXPECT_EQ(receiver.Release(), 1U);
    EXPECT_EQ(Query(receiver, kept), hresult::kOk);
  };
  for (const bool fails : {false, true}) {
    script.refusesBrowser = fails;
    QRBBrowser other = nullptr;
    EXPECT_EQ(QRBCreateBrowser(&other), fails ? QRBErrorUnexpected : 0);
    QRBDisposeBrowser(other);
    EXPECT_EQ(script.browsers, 1);
    EXPECT_EQ(kept->OnBrowseNotify(), hresult::kOk);
    EXPECT_EQ(kept.detach()->Release(), 0U);
  }
}

TEST_F(Browsing, ASlowListingHoldsUpItsDisposalAndNothingElse) {
  std::atomic<bool> waiting = false;
  std::atomic<bool> othersDone = false;
  script.onBrowse = [&](const char16_t* path) {
    if (path != std::u16string_view(u"slow")) return hresult::kOk;
    waiting = true;
    EXPECT_TRUE(WaitUntil([&] { return othersDone.load(); }));
    EXPECT_EQ(script.browsers, 1);
    return hresult::kOk;
  };
  auto slow = std::async(std::launch::async, QRBBrowse, browser, "slow");
  ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
  auto disposal = std::async(std::launch::async, QRBDisposeBrowser, browser);

  for (int round = 0; round < 100; ++round) {
    QRBBrowser other = nullptr;
    EXPECT_EQ(QRBCreateBrowser(&other), QRBSuccess);
    EXPECT_EQ(QRBBrowse(other, "quick"), QRBSuccess);
    EXPECT_EQ(QRBDisposeBrowser(other), QRBSuccess);
    QRBFinish();
    std::this_thread::yield();
  }
  othersDone = true;
  EXPECT_EQ(slow.get(), QRBSuccess);
  EXPECT_EQ(disposal.get(), QRBSuccess);
}

TEST(Machines, AreRegisteredListedAndUnregistered) {
  EXPECT_EQ(Listed(QRBGetRegisteredMachines), Names());
  EXPECT_EQ(QRBRegisterMachine("rig.plant"), QRBSuccess);
  EXPECT_EQ(QRBRegisterMachine("lab"), QRBSuccess);
  EXPECT_EQ(Listed(QRBGetRegisteredMachines), (Names{"rig.plant", "lab"}));
  EXPECT_EQ(QRBUnregisterMachine("rig.plant"), QRBSuccess);
  EXPECT_EQ(QRBUnregisterMachine("never registered"), QRBSuccess);
  EXPECT_EQ(Listed(QRBGetRegisteredMachines), Names{"lab"});
}

TEST(Machines, RefuseEmptyNamesAndReportTheLayersFailures) {
  for (const auto function : {QRBRegisterMachine, QRBUnregisterMachine}) {
    EXPECT_EQ(function(nullptr), QRBErrorInvalidMachineName);
    EXPECT_EQ(function(""), QRBErrorInvalidMachineName);
  }
  EXPECT_EQ(QRBGetRegisteredMachines(nullptr, Stale<uint32_t*>()), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBGetRegisteredMachines(Stale<QRBStringList*>(), nullptr), QRBErrorInvalidArgument);

  ScriptedBrowser::instance().refusesMachines = true;
  EXPECT_EQ(QRBRegisterMachine("rig"), QRBErrorMachineNotRegistered);
  EXPECT_EQ(ListFailure(QRBGetRegisteredMachines), QRBErrorUnexpected);
}

}  // namespace
}  // namespace kq::test
