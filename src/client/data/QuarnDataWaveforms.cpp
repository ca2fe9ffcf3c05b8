/*
 * Stores sampled signals as FlexData, one waveform or an array of them, and reads them back. The
 * setters resolve the sample type to a numeric code, narrow the counts, convert times and
 * attributes, and assign value_ last, so a failure leaves the old value. The readers go through
 * waveformValue, which insists on the exact state: a single waveform is not readable as an array
 * of one. Attributes travel as data handles, which are read on the way in and newly made on the
 * way out.
 */
#include <algorithm>

#include "client/data/DataTypes.h"
#include "client/data/QuarnData.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::client {
namespace {

using vel::AbsTime;
using vel::ByteView;
using vel::FdTypeCode;
using vel::FlexData;
using vel::Vector;

// Gives the stored code for a sample type and refuses types that are not numeric. Setters and
// getters share it, so both accept the same types.
FdTypeCode SampleCode(QRBDataType type) {
  const FdTypeCode code = DataTypeToFdCode(type);
  Require(vel::fd::IsNumeric(code), QRBErrorInvalidDataType);
  return code;
}

// No value holds more than a view can cover, so a larger buffer loses nothing by being cut.
ByteView SampleBuffer(const void* samples, uint64_t count, FdTypeCode code) {
  // Computed in 64 bits, since 600,000,000 samples of 8 bytes make 4,800,000,000 bytes, which the
  // minimum below then cuts to 4,294,967,295.
  const uint64_t size = uint64_t{ArraySize(count)} * vel::fd::FixedDataSize(code);
  // A null buffer is accepted only with a count of zero.
  Require(samples || count == 0);
  return {static_cast<const uint8_t*>(samples),
          static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX))};
}

AbsTime FromCaller(const QRBAbsTime& time) {
  return AbsTime::fromParts(time.seconds, time.fraction);
}

// The reverse of FromCaller: the high part holds the seconds, the low part the fraction.
QRBAbsTime ForCaller(const AbsTime& time) { return {.fraction = time.low, .seconds = time.high}; }

// Empty without a handle.
FlexData AttributesIn(QRBData handle) {
  if (!handle) return {};
  const VarData attributes = NestableValue(handle);
  return *attributes.asFlexData();
}

}  // namespace

QRBWaveformState QuarnData::waveformState() const {
  const FlexData* flex = FlexDataOf(value_);
  // The array test comes first, so a value that answers to both tests counts as an array.
  if (flex && flex->isWaveformArray()) return QRBWaveformArray;
  return flex && flex->isWaveform() ? QRBWaveformSingle : QRBWaveformNone;
}

const FlexData& QuarnData::waveformValue(QRBWaveformState state) const {
  requireValue();
  // For the single and array states, a match also means that FlexDataOf found a FlexData, which
  // the dereference below relies on.
  Require(waveformState() == state, QRBErrorInvalidDataType);
  return *value_.asFlexData();
}

void QuarnData::setWaveform(QRBDataType type, uint64_t sampleCount, const void* samples,
                            const QRBAbsTime& t0, double dt, QRBData attributes) {
  const FdTypeCode code = SampleCode(type);
  const uint32_t count = ArraySize(sampleCount);
  const FlexData collection = AttributesIn(attributes);
  // Without an attributes handle, the address of an empty collection is passed, not null.
  value_ = VarData(FlexData(code, count, FromCaller(t0), dt, samples, &collection));
}

void QuarnData::waveformInfo(QRBDataType& type, uint64_t& sampleCount) const {
  const FlexData& waveform = waveformValue(QRBWaveformSingle);
  type = FdCodeToDataType(waveform.waveformElementType());
  sampleCount = waveform.waveformSampleCount();
}

void QuarnData::getWaveform(QRBDataType type, uint64_t capacity, void* samples, QRBAbsTime& t0,
                            double& dt, QRBData& attributes) const {
  const FdTypeCode code = SampleCode(type);
  const uint32_t room = ArraySize(capacity);
  const FlexData& waveform = waveformValue(QRBWaveformSingle);
  // Samples are not converted: the caller has to ask for the stored type, which waveformInfo
  // reports.
  Require(waveform.waveformElementType() == code, QRBErrorInvalidDataType);

  AbsTime start;
  FlexData collection;
  // Samples and dt are handed over directly and may have changed if this fails; t0 and attributes
  // are written only after it returns.
  waveform.getWaveform(room, start, dt, samples, &collection);
  t0 = ForCaller(start);
  // A handle is made even when the collection is empty. It comes last, so no later failure can
  // strand it.
  attributes = DataHandles::add(QuarnData(std::move(collection)));
}

void QuarnData::setWaveforms(uint64_t count, QRBDataType type, const uint64_t* sampleCounts,
                             const void* const* samples, const QRBAbsTime* t0s, const double* dts,
                             const QRBData* attributes) {
  const FdTypeCode code = SampleCode(type);
  const uint32_t waveforms = ArraySize(count);
  Vector<uint32_t> counts;
  Vector<ByteView> buffers;
  Vector<AbsTime> starts;
  // The three lists grow in step, so index i means the same waveform in each.
  for (uint32_t i = 0; i < waveforms; ++i) {
    counts.push_back(ArraySize(sampleCounts[i]));
    buffers.push_back(SampleBuffer(samples[i], sampleCounts[i], code));
    starts.push_back(FromCaller(t0s[i]));
  }
  Vector<FlexData> collections;
  // Null stands for no attributes, both for the whole array and for a single entry. There is still
  // one collection for each waveform.
  for (uint32_t i = 0; i < waveforms; ++i)
    collections.push_back(AttributesIn(attributes ? attributes[i] : nullptr));

  // With a count of zero the loops do not run and dts may be null, because null plus zero is an
  // empty range.
  value_ = VarData(FlexData(waveforms, code, counts, starts, Vector<double>(dts, dts + waveforms),
                            buffers, &collections));
}

void QuarnData::waveformsInfo(uint64_t& count, QRBDataType& type) const {
  const FlexData& waveforms = waveformValue(QRBWaveformArray);
  type = FdCodeToDataType(waveforms.waveformElementType());
  count = waveforms.elementCount();
}

void QuarnData::waveformsCounts(uint64_t count, uint64_t* sampleCounts) const {
  const FlexData& waveforms = waveformValue(QRBWaveformArray);
  Require(count == waveforms.elementCount());
  Vector<uint32_t> counts;
  waveforms.waveformSampleCounts(counts);
  // Copied one by one because the stored counts have 32 bits and the caller's have 64.
  std::copy(counts.begin(), counts.end(), sampleCounts);
}

void QuarnData::getWaveforms(uint64_t count, QRBDataType type, const uint64_t* capacities,
                             void* const* samples, QRBAbsTime* t0s, double* dts,
                             QRBData* attributes) const {
  // Done before any check, so the caller finds null handles after a failure. The array must have
  // room for count handles even if count proves wrong.
  std::fill_n(attributes, count, nullptr);
  const FdTypeCode code = SampleCode(type);
  const FlexData& waveforms = waveformValue(QRBWaveformArray);
  Require(count == waveforms.elementCount());
  Require(waveforms.waveformElementType() == code, QRBErrorInvalidDataType);
  Vector<ByteView> buffers;
  for (uint64_t i = 0; i < count; ++i)
    buffers.push_back(SampleBuffer(samples[i], capacities[i], code));

  Vector<AbsTime> starts;
  Vector<double> steps;
  Vector<FlexData> collections;
  // The views lead straight to the caller's buffers, while times, steps and attributes are
  // collected locally and handed out afterwards.
  waveforms.getWaveforms(starts, steps, buffers, &collections);
  std::transform(starts.begin(), starts.end(), t0s, ForCaller);
  std::copy(steps.begin(), steps.end(), dts);
  NewDataHandles(std::move(collections), attributes);
}

}  // namespace kq::client
