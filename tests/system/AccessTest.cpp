#include "kq/dorvik/dorcfg/IConfig2.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

// Hosts are denied through the configuration, which the library has no function for.
class Access : public SystemTest {
 protected:
  Access() { dorvik::dorcfg::NewConfig(config_.put()); }

  void setLocalAccess(bool allow) { config_->setProcessHostAccess(u"plant", u"localhost", allow); }

  vel::RefPtr<dorvik::dorcfg::IConfig2> config_;
};

bool IsDenied(const Data& data) {
  return (QualityOf(data.get()).value_or(0) & QRBQualityAccessDenied) != 0;
}

TEST_F(Access, ADeniedHostCanNeitherConnectNorKeepItsConnections) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  Write(Writer(kLevel), 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  setLocalAccess(false);
  EXPECT_TRUE(IsDenied(recorder.values.next()));
  QRBConnection connection = nullptr;
  EXPECT_EQ(QRBCreateWriter(kLevel, nullptr, nullptr, kPatience, nullptr, &connection),
            QRBErrorAccessDenied);
  EXPECT_EQ(QRBCreateSubscriber(kLevel, nullptr, nullptr, nullptr, kPatience, nullptr, &connection),
            QRBErrorAccessDenied);
  EXPECT_EQ(connection, nullptr);

  setLocalAccess(true);
  EXPECT_EQ(recorder.nextNumber(), 1);
  Write(Writer(kLevel), 2);
  EXPECT_EQ(recorder.nextNumber(), 2);
}

}  // namespace
}  // namespace kq::test
