#include "kq/dorvik/config/qcs/SerialPort.h"

namespace kq::dorvik::config::qcs {

SerialPortSettings SerialPort::loadSettings() const {
  return {
      .portType = getPortType(),
      .modemInit = getModemInit(),
      .modemMonitorInit = getModemMonitorInit(),
      .modemDialPrefix = getModemDialPrefix(),
      .modemRetries = getModemRetries(),
      .modemLocalResponse = getModemLocalResponse(),
      .modemWaitForConnect = getModemWaitForConnect(),
      .modemPause = getModemPause(),
      .modemATHangup = getModemATHangup(),
      .modemGuardTime = getModemGuardTime(),
      .modemEscapeSequence = getModemEscapeSequence(),
      .modemHangupString = getModemHangupString(),
      .radioCTSTimeout = getRadioCTSTimeout(),
      .radioCTSAlarm = getRadioCTSAlarm(),
      .radioRTSDelayOff = getRadioRTSDelayOff(),
      .alarmPriority = getAlarmPriority(),
      .alarmArea = getAlarmArea(),
      .alarmLog = getAlarmLog(),
      .alarmAckType = getAlarmAckType(),
  };
}

void SerialPort::saveSettings(const SerialPortSettings& settings) {
  setPortType(settings.portType);
  setModemInit(settings.modemInit);
  setModemMonitorInit(settings.modemMonitorInit);
  setModemDialPrefix(settings.modemDialPrefix);
  setModemRetries(settings.modemRetries);
  setModemLocalResponse(settings.modemLocalResponse);
  setModemWaitForConnect(settings.modemWaitForConnect);
  setModemPause(settings.modemPause);
  setModemATHangup(settings.modemATHangup);
  setModemGuardTime(settings.modemGuardTime);
  setModemEscapeSequence(settings.modemEscapeSequence);
  setModemHangupString(settings.modemHangupString);
  setRadioCTSTimeout(settings.radioCTSTimeout);
  setRadioCTSAlarm(settings.radioCTSAlarm);
  setRadioRTSDelayOff(settings.radioRTSDelayOff);
  setAlarmPriority(settings.alarmPriority);
  setAlarmArea(settings.alarmArea);
  setAlarmLog(settings.alarmLog);
  setAlarmAckType(settings.alarmAckType);
}

void SerialPort::copyFrom(const SerialPort& source, Configuration& /*destination*/,
                          SerialPort& target) {
  target.refreshID();
  target.setPortNumber(source.getPortNumber());
  target.saveSettings(source.loadSettings());
  target.setProjectName(source.getProjectName());
}

}  // namespace kq::dorvik::config::qcs
