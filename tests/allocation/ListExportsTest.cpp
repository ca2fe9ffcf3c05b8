#include <utility>

#include <gtest/gtest.h>

#include "client/browser/QuarnBrowser.h"
#include "client/data/QuarnData.h"
#include "hoskel.h"
#include "setup/SetUp.h"
#include "support/Bytes.h"
#include "support/Lists.h"
#include "support/allocation/FailEachAllocation.h"
#include "support/network/ScriptedBrowser.h"

namespace kq::test {
namespace {

template <class Function, class... Arguments>
void ExpectAllOrNothing(const Names& expected, Function function, Arguments... arguments) {
  QRBStringList list = nullptr;
  uint32_t count = 0;
  FailEachAllocation({
      .call = [&] { return function(arguments..., &list, &count); },
      .afterFailure = [&] { EXPECT_TRUE(list == nullptr && count == 0); },
      .afterSuccess =
          [&] {
            EXPECT_EQ(TakeList(std::exchange(list, nullptr), std::exchange(count, 0)), expected);
          },
  });
}

TEST(ListsWithoutMemory, OfTheConfiguration) {
  setup::SetUpMachine();
  for (const char* process : {"plant", "lab"}) ASSERT_EQ(QRBNewProcess(process), QRBSuccess);
  for (const char* folder : {"hall", "yard.2"}) ASSERT_EQ(QRBNewFolder("lab", folder), QRBSuccess);
  for (const char* variable : {"a", "b.c"}) ASSERT_EQ(QRBNewVariable("lab", variable), QRBSuccess);

  ExpectAllOrNothing({"plant", "lab"}, QRBGetProcesses);
  ExpectAllOrNothing({"hall", "yard.2"}, QRBGetFolders, "lab");
  ExpectAllOrNothing({"a", "b.c"}, QRBGetVariables, "lab");
  QRBFinish();
}

TEST(ListsWithoutMemory, OfMachines) {
  ScriptedBrowser::instance().machines = {u"rig", u"lab"};
  ExpectAllOrNothing({"rig", "lab"}, QRBGetRegisteredMachines);
}

TEST(BrowserWithoutMemory, IsNotCreated) {
  QRBBrowser browser = nullptr;
  FailEachAllocation({
      .call = [&] { return QRBCreateBrowser(&browser); },
      .afterSuccess = [&] { EXPECT_EQ(QRBDisposeBrowser(browser), QRBSuccess); },
  });
  EXPECT_EQ(client::BrowserHandles::count(), 0U);
}

TEST(BrowserWithoutMemory, LeavesEveryOutCleared) {
  ScriptedBrowser::instance().listing = {{.name = u"level",
                                          .flags = 1,
                                          .fields = UINT32_MAX,
                                          .value = FromHex("09000000 05100000 01000000 78")}};
  QRBBrowser browser = nullptr;
  ASSERT_EQ(QRBCreateBrowser(&browser), QRBSuccess);
  char* name = nullptr;
  uint32_t isLeaf = 0;
  QRBItemType type = 0;
  QRBData data = nullptr;
  FailEachAllocation({
      .call = [&]() -> int32_t {
        if (const QRBError error = QRBBrowse(browser, nullptr)) return error;
        const QRBError result = QRBBrowseNextItem(browser, &name, &isLeaf, &type, &data);
        return result == QRBItemFound ? QRBSuccess : result;
      },
      .afterFailure = [&] { EXPECT_TRUE(!name && !isLeaf && !type && !data); },
      .afterSuccess =
          [&] {
            EXPECT_EQ(TakeString(std::exchange(name, nullptr)), "level");
            EXPECT_EQ(QRBDisposeData(std::exchange(data, nullptr)), QRBSuccess);
            isLeaf = type = 0;
          },
  });
  EXPECT_EQ(client::DataHandles::count(), 0U);
  EXPECT_EQ(QRBDisposeBrowser(browser), QRBSuccess);
}

}  // namespace
}  // namespace kq::test
