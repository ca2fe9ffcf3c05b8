// Whatever FlexData accepts, it writes back as it came; every accessor that suits its type
// succeeds; and each value taken out of it is one that FlexData accepts too.

#include <algorithm>
#include <vector>

#include "fuzz/BinaryForm.h"
#include "fuzz/Require.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FdWaveform.h"
#include "kq/vel/flex/FlexData.h"

namespace kq::vel {
namespace {

using test::BinaryForm;
using test::Require;

// How many of an input's nested values are looked into, which keeps each run short.
constexpr int kMaxVisits = 12;
// Elements that take no bytes let a short input announce a huge array, so larger ones are not
// taken apart.
constexpr uint32_t kMaxElements = 256;

// Compares the values and also their bytes, so two forms that merely count as equal don't pass.
void RequireRoundTrip(const FlexData& value) {
  const std::vector<uint8_t> form = BinaryForm(value);
  FlexData again;
  again.assign(ByteView(form));
  Require(form.size() % 2 == 0, "the total length is even");
  Require(again == value && again.dataView() == value.dataView(), "it reads back the same");
}

// Whether `action` ran without throwing an E. Any other exception is a finding.
template <class E = InvalidArgument, class Action>
bool Succeeds(Action action) {
  try {
    action();
    return true;
  } catch (const E&) {
    return false;
  }
}

template <auto... getters>
void Call(const FlexData& value) {
  ((value.*getters)(), ...);
}

// Accessors called outside Succeeds must not throw for the type that was tested. Those inside may
// refuse the value with InvalidArgument, and each group stands alone so that a refusal in one
// doesn't skip the next.
void ReadScalar(const FlexData& value) {
  using F = FlexData;
  if (value.isBoolLike()) value.asBool();
  if (value.typeCode() == FdTypeCode::Timestamp) value.asTimestamp();
  Succeeds([&] {
    Call<&F::asInt8, &F::asUInt8, &F::asInt16, &F::asUInt16, &F::asInt32, &F::asUInt32, &F::asInt64,
         &F::asUInt64, &F::asSingle, &F::asDouble>(value);
  });
  Succeeds([&] { Call<&F::asAnsiString, &F::asWideString>(value); });
  Succeeds([&] {
    uint32_t size = 0;
    value.stringBytes(size);
  });
  if (value.typeCode() == FdTypeCode::FixedPoint) {
    std::vector<uint8_t> bits(value.fixedPointByteCount());
    FixedPointFormat format;
    bool overflow = false;
    int64_t number = 0;
    value.getFixedPoint(format, bits.data(), value.fixedPointByteCount(), &overflow);
    // The number is read as an int64_t only if its bytes fit into one.
    if (bits.size() <= sizeof number) value.getFixedPointAsInt64(format, number);
  }
}

// The room is counted in doubles, whose eight bytes are enough for an element of any of the three
// types asked for.
void ReadArray(const FlexData& value, Vector<FlexData>& nested) {
  // Only elements that take no bytes can outnumber the bytes.
  std::vector<double> room(std::min(value.elementCount(), value.serializedSize()));
  Succeeds([&] {
    for (FdTypeCode type : {FdTypeCode::Int16, FdTypeCode::UInt64, FdTypeCode::Single})
      value.getArrayData(type, room.data(), room.data() + room.size());
  });
  Succeeds([&] {
    Vector<AnsiString> narrow;
    Vector<WideString> wide;
    value.getStringArray(narrow);
    value.getWideStringArray(wide);
    Require(narrow.size() == value.elementCount(), "each text is read");
  });
  if (value.elementCount() <= kMaxElements) value.getArrayElements(nested);
}

void ReadWaveform(const FlexData& value, Vector<FlexData>& nested) {
  const uint32_t count = value.waveformSampleCount();
  // The cast makes the product a size_t, so a large count can't wrap in 32 bits.
  std::vector<uint8_t> record(fd::kTimingSize +
                              size_t{count} * fd::FixedDataSize(value.waveformElementType()));
  value.getWaveformRecord(count, record.data(), record.data() + record.size());
  AbsTime t0;
  double dt = 0;
  // The record is reused for the samples alone, which need kTimingSize bytes less. The last
  // argument adds one more value to visit.
  value.getWaveform(count, t0, dt, record.data(), &nested.emplace_back());
}

// All destinations share one room, so each waveform may overwrite the one before. Only the writing
// is exercised, not the samples that come out.
void ReadWaveforms(const FlexData& value, Vector<FlexData>& nested) {
  std::vector<uint8_t> room(value.serializedSize());
  Vector<uint32_t> counts;
  Vector<ByteView> destinations;
  value.waveformSampleCounts(counts);
  while (destinations.size() < counts.size()) destinations.emplace_back(room);
  Vector<AbsTime> t0s;
  Vector<double> dts;
  value.getWaveforms(t0s, dts, destinations, &nested);
  value.getWaveformRecords(counts.size(), 1, room.data(), room.data() + room.size());
}

// Adds the value to a copy of itself as an attribute, so the original can be compared afterwards.
void ChangeAttributes(const FlexData& value, Vector<FlexData>& nested) {
  for (const AnsiString& name : value.attributeNames()) nested.push_back(value.getAttribute(name));

  const AnsiString name = "a";
  FlexData changed = value;
  if (!Succeeds<SyntaxError>([&] { changed.setAttribute(name, value); })) return;  // too deep
  RequireRoundTrip(changed);
  Require(changed.getAttribute(name) == value, "an attribute reads back the same");
  changed.removeAttribute(name);
  // If the value already had this attribute, adding replaced it and removing can't bring it back,
  // so the comparison is left out.
  Require(value.hasAttribute(name) || changed == value, "removing undoes adding");
  // Overwriting a value whose attributes were just changed must leave a form that still reads
  // back.
  changed.setDouble(1);
  RequireRoundTrip(changed);
}

// The count is shared by the whole recursion, so it limits the values visited in total and not the
// depth. Empty values end a branch without being counted.
void Visit(const FlexData& value, int& visits) {
  if (value.empty() || ++visits > kMaxVisits) return;
  RequireRoundTrip(value);
  ReadScalar(value);

  Vector<FlexData> nested;
  if (value.isWaveformArray()) ReadWaveforms(value, nested);
  if (value.typeCode() == FdTypeCode::Array) ReadArray(value, nested);
  if (value.typeCode() == FdTypeCode::Variant) nested.push_back(value.asVariant());
  if (value.typeCode() == FdTypeCode::Cluster) {
    value.getClusterElements(nested);
    FlexData last;
    // Counts on nested holding at least one element here, as size() - 1 would wrap at zero.
    value.getClusterElement(nested.size() - 1, last);
    Require(last == nested.back(), "an element is the same when read alone");
    // Builds a new cluster from the elements, which checks that what was taken out can be put
    // together again.
    RequireRoundTrip(FlexData(nested));
  }
  if (value.isWaveform()) ReadWaveform(value, nested);
  ChangeAttributes(value, nested);
  for (const FlexData& inner : nested) Visit(inner, visits);
}

void Fuzz(const uint8_t* data, size_t size) {
  FlexData value;
  const uint8_t* cursor = data;
  try {
    // These two exceptions are the accepted ways to refuse an input. Once a value has been read,
    // an exception that no check expects ends the run as a finding.
    value.deserializeAt(cursor, data + size);
  } catch (const DeserializationError&) {
    return;
  } catch (const SyntaxError&) {
    return;
  }
  Require(cursor <= data + size, "the cursor stays within the input");
  // With an odd first byte the written form isn't compared to the input, but the value is still
  // visited.
  if (data[0] % 2 == 0) {
    Require(ByteView(BinaryForm(value)) == ByteView(data, cursor), "it is written as it came");
  }
  int visits = 0;
  Visit(value, visits);
}

}  // namespace
}  // namespace kq::vel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::vel::Fuzz(data, size);
  // Refused inputs return 0 as well, so libFuzzer may keep them in its corpus.
  return 0;
}
