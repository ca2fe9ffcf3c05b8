#include "interfaces/Browser.h"

#include <future>

#include <gtest/gtest.h>

#include "companions/network/ScriptedEngine.h"
#include "interfaces/Sockets.h"
#include "kq/vel/osdep/HostName.h"
#include "kq/vel/osdep/SysString.h"

namespace kq::net {
namespace {

class BrowserLibrary : public testing::Test {
 protected:
  void SetUp() override {
    ComPtr<IUnknown> session;
    ASSERT_TRUE(NewQuarnSession(session.put()));
    ASSERT_TRUE(NewQuarnBrowser(session.get(), nullptr, browser_.put()));
  }

  std::vector<std::u16string> names() {
    std::vector<std::u16string> names;
    for (BrowseItem item{}; Succeeded(browser_->nextItem(BrowseItem::Name, &item));)
      names.emplace_back(vel::osdep::SysString(item.name).get());
    return names;
  }

  // Browses while the engine sends one variable and then does `ending`.
  HResult browseWith(const std::function<void()>& ending) {
    auto result =
        std::async(std::launch::async, [&] { return browser_->browse(uR"(\\localhost\p\f\)"); });
    engine_.accept();
    EXPECT_TRUE(engine_.expect<wire::Browse>().path == uR"(p\f)");
    engine_.peer().send(wire::BrowseEntry{BrowseKind::Variable, u"v", {}}, VarData(true));
    ending();
    return result.get();
  }

  test::ScriptedEngine engine_;
  ComPtr<IQuarnBrowser> browser_;
};

TEST_F(BrowserLibrary, TheRootHasThisMachineAndEachRegisteredOneOnce) {
  const std::u16string local(vel::osdep::GetLocalHostName(false));
  for (const char16_t* machine : {u"rig", u"RIG", u"gone", local.c_str()})
    EXPECT_TRUE(KTP_RegisterBrowserMachine(machine));
  EXPECT_FALSE(KTP_RegisterBrowserMachine(uR"(a\b)"));
  EXPECT_TRUE(KTP_UnregisterBrowserMachine(u"Gone"));

  ASSERT_EQ(browser_->browse(uR"(\\)"), hresult::kOk);
  EXPECT_EQ(names(), (std::vector<std::u16string>{local, u"rig"}));
}

TEST_F(BrowserLibrary, AListingIsWholeOrFails) {
  EXPECT_EQ(browseWith([&] { engine_.peer().send(wire::BrowseEnd{}); }), hresult::kOk);
  EXPECT_EQ(names(), std::vector<std::u16string>{u"v"});

  EXPECT_EQ(browseWith([&] { engine_.hangUp(); }), hresult::kDisconnected);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(browseWith([&] { engine_.peer().send(wire::WritesDone{}); }), hresult::kInvalidPacket);

  engine_.stopListening();
  EXPECT_EQ(browser_->browse(uR"(\\.)"), hresult::kServiceNotRunning);
  EXPECT_EQ(browser_->browse(u"p"), hresult::kInvalidPath);
}

}  // namespace
}  // namespace kq::net
