#pragma once

#include "kq/dorvik/config/qcs/Properties.h"
#include "kq/dorvik/config/qcs/SerialPortSettings.h"

namespace kq::dorvik::config::qcs {

// A serial port of a project.
class SerialPort : public TypedObject<SerialPort, schema::SerialPort> {
 public:
  using TypedObject::TypedObject;

  uint32_t getPortNumber() const { return GetU32(*this, Id::kPortNumber); }
  void setPortNumber(uint32_t value) { SetU32(*this, Id::kPortNumber, value); }

  vel::WideString getProjectName() const { return GetString(*this, Id::kProjectName); }
  void setProjectName(const vel::WideString& text) { SetString(*this, Id::kProjectName, text); }

  // All of the properties below at once.
  SerialPortSettings loadSettings() const;
  void saveSettings(const SerialPortSettings& settings);

  uint32_t getPortType() const { return GetU32(*this, Id::kPortType); }
  void setPortType(uint32_t value) { SetU32(*this, Id::kPortType, value); }

  vel::WideString getModemInit() const { return GetString(*this, Id::kModemInit); }
  void setModemInit(const vel::WideString& text) { SetString(*this, Id::kModemInit, text); }

  vel::WideString getModemMonitorInit() const { return GetString(*this, Id::kModemMonitorInit); }
  void setModemMonitorInit(const vel::WideString& text) {
    SetString(*this, Id::kModemMonitorInit, text);
  }

  vel::WideString getModemDialPrefix() const { return GetString(*this, Id::kModemDialPrefix); }
  void setModemDialPrefix(const vel::WideString& text) {
    SetString(*this, Id::kModemDialPrefix, text);
  }

  uint32_t getModemRetries() const { return GetU32(*this, Id::kModemRetries); }
  void setModemRetries(uint32_t value) { SetU32(*this, Id::kModemRetries, value); }

  uint32_t getModemLocalResponse() const { return GetU32(*this, Id::kModemLocalResponse); }
  void setModemLocalResponse(uint32_t value) { SetU32(*this, Id::kModemLocalResponse, value); }

  uint32_t getModemWaitForConnect() const { return GetU32(*this, Id::kModemWaitForConnect); }
  void setModemWaitForConnect(uint32_t value) { SetU32(*this, Id::kModemWaitForConnect, value); }

  uint32_t getModemPause() const { return GetU32(*this, Id::kModemPause); }
  void setModemPause(uint32_t value) { SetU32(*this, Id::kModemPause, value); }

  bool getModemATHangup() const { return GetBoolean(*this, Id::kModemATHangup); }
  void setModemATHangup(bool value) { SetBoolean(*this, Id::kModemATHangup, value); }

  uint32_t getModemGuardTime() const { return GetU32(*this, Id::kModemGuardTime); }
  void setModemGuardTime(uint32_t value) { SetU32(*this, Id::kModemGuardTime, value); }

  vel::WideString getModemEscapeSequence() const {
    return GetString(*this, Id::kModemEscapeSequence);
  }
  void setModemEscapeSequence(const vel::WideString& text) {
    SetString(*this, Id::kModemEscapeSequence, text);
  }

  vel::WideString getModemHangupString() const { return GetString(*this, Id::kModemHangupString); }
  void setModemHangupString(const vel::WideString& text) {
    SetString(*this, Id::kModemHangupString, text);
  }

  uint32_t getRadioCTSTimeout() const { return GetU32(*this, Id::kRadioCTSTimeout); }
  void setRadioCTSTimeout(uint32_t value) { SetU32(*this, Id::kRadioCTSTimeout, value); }

  bool getRadioCTSAlarm() const { return GetBoolean(*this, Id::kRadioCTSAlarm); }
  void setRadioCTSAlarm(bool value) { SetBoolean(*this, Id::kRadioCTSAlarm, value); }

  uint32_t getRadioRTSDelayOff() const { return GetU32(*this, Id::kRadioRTSDelayOff); }
  void setRadioRTSDelayOff(uint32_t value) { SetU32(*this, Id::kRadioRTSDelayOff, value); }

  uint32_t getAlarmPriority() const { return GetU32(*this, Id::kAlarmPriority); }
  void setAlarmPriority(uint32_t value) { SetU32(*this, Id::kAlarmPriority, value); }

  vel::WideString getAlarmArea() const { return GetString(*this, Id::kAlarmArea); }
  void setAlarmArea(const vel::WideString& text) { SetString(*this, Id::kAlarmArea, text); }

  bool getAlarmLog() const { return GetBoolean(*this, Id::kAlarmLog); }
  void setAlarmLog(bool value) { SetBoolean(*this, Id::kAlarmLog, value); }

  uint32_t getAlarmAckType() const { return GetU32(*this, Id::kAlarmAckType); }
  void setAlarmAckType(uint32_t value) { SetU32(*this, Id::kAlarmAckType, value); }

  static void copyFrom(const SerialPort& source, Configuration& destination, SerialPort& target);
};

}  // namespace kq::dorvik::config::qcs
