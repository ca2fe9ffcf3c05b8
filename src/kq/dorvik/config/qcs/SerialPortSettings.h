#pragma once

#include <cstdint>

#include "kq/vel/StringBase.h"

namespace kq::dorvik::config::qcs {

struct SerialPortSettings {
  enum PortType : uint32_t { Hardwired, Modem, Radio };
  enum AlarmAckType : uint32_t { Auto, None, User };

  uint32_t portType = Hardwired;
  vel::WideString modemInit{u"ATES0=0\r"};
  vel::WideString modemMonitorInit{u"ATES0=1\r"};
  vel::WideString modemDialPrefix{u"ATX4MVEDT"};
  uint32_t modemRetries = 3;
  uint32_t modemLocalResponse = 1000;
  uint32_t modemWaitForConnect = 60;
  uint32_t modemPause = 2;
  bool modemATHangup = false;
  uint32_t modemGuardTime = 1000;
  vel::WideString modemEscapeSequence{u"+++"};
  vel::WideString modemHangupString{u"ATH\r"};
  uint32_t radioCTSTimeout = 100;
  bool radioCTSAlarm = false;
  uint32_t radioRTSDelayOff = 0;
  uint32_t alarmPriority = 1;
  vel::WideString alarmArea{u"SerialPorts"};
  bool alarmLog = true;
  uint32_t alarmAckType = User;

  bool operator==(const SerialPortSettings&) const = default;
};

}  // namespace kq::dorvik::config::qcs
