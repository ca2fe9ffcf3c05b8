#include "kq/dorvik/dorcfg/Attributes.h"

#include <initializer_list>
#include <optional>

namespace kq::dorvik::dorcfg {
namespace {

bool IsDictionary(const VarData& value) { return value.is(VarDataType::Dictionary); }

// Each operation sets the field if the attributes have the key.
class SettingReader {
 public:
  explicit SettingReader(const VarData& attributes) : attributes_(attributes) {}

  void read(const char* key, vel::WideString& field) const {
    if (const auto value = find(key, VarDataType::UnicodeString)) field = value->toUnicodeString();
  }

  void read(const char* key, uint32_t& field) const {
    if (const auto value = find(key, VarDataType::Number))
      field = static_cast<uint32_t>(value->toInt64());
  }

  void read(const char* key, bool& field) const {
    if (const auto value = find(key, VarDataType::Bool)) field = value->toBool();
  }

  // The field becomes the position of the text among the names, if it is one of them.
  void readChoice(const char* key, std::initializer_list<const char16_t*> names,
                  uint32_t& field) const {
    vel::WideString text;
    read(key, text);
    for (const char16_t* const& name : names)
      if (text == name) field = static_cast<uint32_t>(&name - names.begin());
  }

 private:
  std::optional<VarData> find(const char* name, VarDataType type) const {
    for (const VarData& key : {VarData(vel::WideString(name)), VarData(name)}) {
      if (!attributes_.contains(key)) continue;
      VarData value = attributes_.find(key);
      value.changeType(type);
      return value;
    }
    return std::nullopt;
  }

  const VarData& attributes_;
};

}  // namespace

void MergeAttributeDictionaries(VarData& target, const VarData& source) {
  if (!IsDictionary(target) || !IsDictionary(source)) return;
  for (const auto [key, value] : source) {
    VarData& stored = target[key];
    if (IsDictionary(stored) && IsDictionary(value)) {
      MergeAttributeDictionaries(stored, value);
    } else {
      stored = value;
    }
  }
}

config::qcs::SerialPortSettings MergeSerialPortSettings(config::qcs::SerialPortSettings base,
                                                        const VarData& attributes) {
  const SettingReader reader(attributes);
  reader.readChoice("PortType", {u"Hardwired", u"Modem", u"Radio"}, base.portType);
  reader.read("ModemInit", base.modemInit);
  reader.read("ModemMonitorInit", base.modemMonitorInit);
  reader.read("ModemDialPrefix", base.modemDialPrefix);
  reader.read("ModemRetries", base.modemRetries);
  reader.read("ModemLocalResponse", base.modemLocalResponse);
  reader.read("ModemWaitForConnect", base.modemWaitForConnect);
  reader.read("ModemPause", base.modemPause);
  reader.read("ModemATHangup", base.modemATHangup);
  reader.read("ModemGuardTime", base.modemGuardTime);
  reader.read("ModemEscapeSequence", base.modemEscapeSequence);
  reader.read("ModemHangupString", base.modemHangupString);
  reader.read("RadioCTSTimeout", base.radioCTSTimeout);
  reader.read("RadioCTSAlarm", base.radioCTSAlarm);
  reader.read("RadioRTSDelayOff", base.radioRTSDelayOff);
  reader.read("AlarmPriority", base.alarmPriority);
  reader.read("AlarmArea", base.alarmArea);
  reader.read("AlarmLog", base.alarmLog);
  reader.readChoice("AlarmAckType", {u"Auto", u"None", u"User"}, base.alarmAckType);
  return base;
}

}  // namespace kq::dorvik::dorcfg
