#include "kq/dorvik/dorcfg/Fixture.h"

namespace kq::dorvik::dorcfg {
namespace {

using qcs::SerialPortSettings;

class ConfigSerialPorts : public ConfigTest {
 protected:
  void set(uint32_t port, std::initializer_list<std::pair<const char16_t*, VarData>> entries) {
    VarData attributes = VarData::newDictionary();
    for (const auto& [key, value] : entries) attributes.insert(VarData(key), value);
    config->setSerialPort(u"default", port, attributes);
  }

  Vector<qcs::SerialPort> ports() const {
    return database.root.findProject(u"Default").getSerialPorts();
  }
};

TEST_F(ConfigSerialPorts, EachKeySetsItsField) {
  set(1, {{u"PortType", VarData(u"Radio")},
          {u"ModemInit", VarData(u"a")},
          {u"ModemMonitorInit", VarData(u"b")},
          {u"ModemDialPrefix", VarData(u"c")},
          {u"ModemRetries", VarData(11U)},
          {u"ModemLocalResponse", VarData(12U)},
          {u"ModemWaitForConnect", VarData(13U)},
          {u"ModemPause", VarData(14U)},
          {u"ModemATHangup", VarData(true)},
          {u"ModemGuardTime", VarData(15U)},
          {u"ModemEscapeSequence", VarData(u"d")},
          {u"ModemHangupString", VarData(u"e")},
          {u"RadioCTSTimeout", VarData(16U)},
          {u"RadioCTSAlarm", VarData(true)},
          {u"RadioRTSDelayOff", VarData(17U)},
          {u"AlarmPriority", VarData(18U)},
          {u"AlarmArea", VarData(u"f")},
          {u"AlarmLog", VarData(false)},
          {u"AlarmAckType", VarData(u"None")}});
  EXPECT_EQ(ports().at(0).loadSettings(),
            (SerialPortSettings{2, u"a", u"b", u"c", 11, 12, 13, 14, true, 15, u"d", u"e", 16, true,
                                17, 18, u"f", false, 1}));
}

TEST_F(ConfigSerialPorts, ConvertsValuesAndKeepsTheOtherSettings) {
  set(3, {{u"PortType", VarData("modem")},
          {u"ModemRetries", VarData(2.9)},
          {u"ModemPause", VarData(-1.5)},
          {u"ModemGuardTime", VarData(4294967301.0)},
          {u"AlarmPriority", VarData("7")},
          {u"AlarmArea", VarData("Hall")}});
  set(4, {});
  set(3, {{u"PortType", VarData(u"Serial")}});
  config->setSerialPort(u"Default", 3, DictionaryOf({{VarData("AlarmLog"), VarData(0U)}}));

  const auto stored = ports();
  ASSERT_EQ(stored.size(), 2U);
  EXPECT_EQ(stored[0].loadSettings(), (SerialPortSettings{.portType = 1,
                                                          .modemRetries = 2,
                                                          .modemPause = 0xFFFFFFFF,
                                                          .modemGuardTime = 5,
                                                          .alarmPriority = 7,
                                                          .alarmArea = u"Hall",
                                                          .alarmLog = false}));
  EXPECT_EQ(stored[1].loadSettings(), SerialPortSettings());
  EXPECT_EQ(stored[1].getPortNumber(), 4U);
  EXPECT_EQ(stored[1].getProjectName().view(), u"default");
}

TEST_F(ConfigSerialPorts, NeedsADictionary) {
  expectRefusals(
      {{[&] { config->setSerialPort(u"Default", 1, VarData()); }, "VarData type error"}});
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
