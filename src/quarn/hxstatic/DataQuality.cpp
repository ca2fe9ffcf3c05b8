#include "quarn/hxstatic/DataQuality.h"

#include <bit>

using kq::vel::AnsiString;
using kq::vel::AnsiView;

namespace {

struct QualityText {
  DataQuality::Bit bit;
  const char* text;
};

constexpr QualityText kTexts[] = {
    {DataQuality::Stale, "stale"},
    {DataQuality::SensorFailure, "sensor failure"},
    {DataQuality::DeviceError, "device error"},
    {DataQuality::ServerFailure, "server failure"},
    {DataQuality::CommunicationFailure, "communication failure"},
    {DataQuality::Nonexistent, "nonexistant"},
    {DataQuality::NoKnownValue, "no known value"},
    {DataQuality::Inactive, "inactive"},
    {DataQuality::Forced, "forced"},
    {DataQuality::LowLimited, "low limited"},
    {DataQuality::HighLimited, "high limited"},
    {DataQuality::Constant, "constant"},
    {DataQuality::SensorInaccurate, "sensor inaccurate"},
    {DataQuality::EULimitsExceeded, "engineering unit limits exceeded"},
    {DataQuality::Subnormal, "subnormal"},
    {DataQuality::MathException, "math exception"},
    {DataQuality::CommLinkFailure, "communications link failure"},
    {DataQuality::Connecting, "connecting"},
    {DataQuality::DNSFailure, "DNS failure"},
    {DataQuality::HostUnreachable, "host unreachable"},
    {DataQuality::ServiceLookupFailure, "service lookup failure"},
    {DataQuality::Disconnected, "disconnected"},
    {DataQuality::ProcessFailure, "process failure"},
    {DataQuality::ResolveURLFailure, "resolve URL failure"},
    {DataQuality::AccessDenied, "access denied"},
    {DataQuality::InvalidURL, "invalid URL"},
    {DataQuality::AppDefined1, "app defined #1"},
    {DataQuality::AppDefined2, "app defined #2"},
    {DataQuality::AppDefined3, "app defined #3"},
    {DataQuality::InAlarm, "in alarm"},
    {DataQuality::SubscriptionFailure, "subscription failure"},
    {DataQuality::ClientReadBufferFull, "client read buffer full"},
    {DataQuality::ClientReadBufferOverflowed, "client read buffer overflowed"},
    {DataQuality::ServerWriteBufferFull, "server write buffer full"},
    {DataQuality::ServerWriteBufferOverflowed, "server write buffer overflowed"},
    {DataQuality::NetworkBuffersFull, "network buffers full"},
};

AnsiString JoinTexts(uint64_t quality, AnsiView separator) {
  AnsiString joined;
  for (const auto& [bit, text] : kTexts) {
    if ((quality & bit) == 0) continue;
    if (!joined.empty()) joined += separator;
    joined += text;
  }
  return joined;
}

AnsiString Describe(uint64_t quality, AnsiView separator) {
  return quality == DataQuality::Good ? AnsiString("good") : JoinTexts(quality, separator);
}

}  // namespace

AnsiString QualityBitToString(uint32_t bit) { return QualityBit64ToString(bit); }

AnsiString QualityBit64ToString(uint64_t bit) {
  const auto low = static_cast<uint32_t>(bit);
  return std::popcount(low) > 1 ? JoinTexts(bit - low, "") : Describe(bit, "");
}

AnsiString Quality32ToString(uint32_t quality, const AnsiString& separator) {
  return Describe(quality, separator);
}

AnsiString Quality64ToString(uint64_t quality, const AnsiString& separator) {
  return Describe(quality, separator);
}

AnsiString GetQualityDescription(uint64_t quality, const AnsiString& separator) {
  return Quality64ToString(quality, separator);
}
