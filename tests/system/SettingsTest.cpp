#include <string>
#include <string_view>

#include "kq/vel/osdep/RegKey.h"
#include "support/ChildProcess.h"
#include "support/System.h"
#include "support/TempFolder.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

constexpr const char* kBadPort = "abc";

QRBError SubscriberResult(const char* url) {
  QRBConnection connection = nullptr;
  const QRBError result =
      QRBCreateSubscriber(url, nullptr, nullptr, nullptr, kPatience, nullptr, &connection);
  const Connection owner(connection);
  return result;
}

QRBError BrowseResult(const char* path) {
  QRBBrowser browser = nullptr;
  if (const QRBError result = QRBCreateBrowser(&browser)) return result;
  const Browser owner(browser);
  return QRBBrowse(browser, path);
}

// Starts the library twice with the settings that it was given, and reaches for an engine each
// time.
const ChildRole kTwoStarts("TwoStarts", [](const Arguments&) {
  for (int start = 0; start < 2; ++start) {
    if (SubscriberResult(R"(\\.\plant\level)") != QRBErrorServiceLookupFailed) return 1;
    QRBFinish();
  }
  return 0;
});

// A machine whose engine runs, and a program whose HOSKEL_PORT is no port, as a newcomer's typo
// makes it: the program must work as one on a machine where no engine runs.
class PortThatIsNoNumber : public testing::Test {
 protected:
  PortThatIsNoNumber() {
    SetEnvironment("HOSKEL_PORT", kBadPort);
    QRBFinish();
  }
  ~PortThatIsNoNumber() override { QRBFinish(); }

  ScratchMachine machine_;
  Engine engine_;
};

TEST_F(PortThatIsNoNumber, FailsOnlyWhatNeedsAnEngine) {
  EXPECT_STREQ(QRBGetErrorDescription(QRBErrorServiceLookupFailed),
               "Service lookup failed for the server");
  EXPECT_EQ(SubscriberResult(R"(\\.\plant\level)"), QRBErrorServiceLookupFailed);
  EXPECT_EQ(BrowseResult(R"(\\.\plant)"), QRBErrorServiceNotResolved);

  // The configuration is the machine's database, which needs no engine.
  EXPECT_EQ(QRBNewProcess("plant"), QRBSuccess);
  EXPECT_EQ(QRBNewVariable("plant", "level"), QRBSuccess);
  QRBData data = nullptr;
  ASSERT_EQ(QRBCreateScalarDataValue(&data, QRBTypeDouble, 5.0), QRBSuccess);
  EXPECT_EQ(NumberOf(Data(data).get()), 5.0);
}

TEST_F(PortThatIsNoNumber, NamesTheSettingOnceInTheEventLog) {
  using vel::osdep::RegKey;
  const TempFolder folder;
  RegKey(RegKey::LocalMachine, u"Common\\Installer", false, true)
      .setString(u"KQPUBAPPDATADIR", folder.path(u"data").c_str());
  RegKey(RegKey::LocalMachine, u"Common\\VEL Shared", false, true)
      .setDWORD(u"ShowReleaseAsserts", 2);

  // A child, since a process opens its log once.
  EXPECT_EQ(ChildProcess(kTwoStarts).wait(), 0);
  const std::string log =
      folder.read("data/VEL/Error Logs/" + ThisProgram().stem().string() + ".html");
  constexpr std::string_view kReport = "HOSKEL_PORT is no port number: abc";
  const size_t first = log.find(kReport);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(kReport, first + 1), std::string::npos);
}

}  // namespace
}  // namespace kq::test
