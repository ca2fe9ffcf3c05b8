/*
 * Translates a fault into a value's quality and a call's result, both taken from one table row so
 * that the two stay in step.
 */
#include "network/wire/Fault.h"

#include <algorithm>

#include "interfaces/NetworkResults.h"
#include "quarn/hxstatic/DataQuality.h"

namespace kq::wire {
namespace {

struct Meaning {
  Fault fault;
  uint64_t quality;
  HResult result;
};

// Faults may share a quality and still differ in their result: InvalidValue and
// ConfigurationUnreadable both show as SubscriptionFailure, so a fault can't be told back from its
// quality alone.
constexpr Meaning kMeanings[] = {
    {Fault::None, DataQuality::Good, hresult::kOk},
    {Fault::NoSuchVariable, DataQuality::Nonexistent, hresult::kItemDoesNotExist},
    {Fault::ProcessNotRunning, DataQuality::ProcessFailure, hresult::kProcessShutDown},
    {Fault::AccessDenied, DataQuality::AccessDenied, hresult::kItemAccessDenied},
    {Fault::InvalidURL, DataQuality::ResolveURLFailure, hresult::kInvalidURL},
    {Fault::InvalidValue, DataQuality::SubscriptionFailure, hresult::kIncorrectData},
    {Fault::ConfigurationUnreadable, DataQuality::SubscriptionFailure,
     hresult::kProcessManagerUnavailable},
    {Fault::NameNotResolved, DataQuality::DNSFailure, hresult::kNameNotResolved},
    {Fault::NoRoute, DataQuality::HostUnreachable, hresult::kConnectTimedOut},
    {Fault::NothingListening, DataQuality::ServiceLookupFailure, hresult::kServiceNotRunning},
    {Fault::Disconnected, DataQuality::Disconnected, hresult::kDisconnected},
    {Fault::ProtocolViolation, DataQuality::Disconnected, hresult::kInvalidPacket},
};

// The search result is dereferenced without a test for the end, so each Fault, a newly added one
// too, needs a row in kMeanings.
const Meaning& MeaningOf(Fault fault) {
  return *std::ranges::find(kMeanings, fault, &Meaning::fault);
}

}  // namespace

uint64_t QualityOf(Fault fault) { return MeaningOf(fault).quality; }

HResult ResultOf(Fault fault) { return MeaningOf(fault).result; }

}  // namespace kq::wire
