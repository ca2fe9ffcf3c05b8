/*
 * Turns a data handle into one line of text by reading it back through the public functions, so
 * that a test can compare a whole value with one string. DataText asks for the waveform state,
 * then for type and dimensions, and picks the reader for that kind. Struct fields, waveform
 * attributes and named attributes are handles too, and go through DataText again. A failed call is
 * thrown as its QRBError and becomes "error N" at the nearest TextOrError around it. One table,
 * indexed by type number, gives name, size and formatter.
 */
#include "client/data/DataText.h"

#include <array>
#include <charconv>
#include <cstring>
#include <set>
#include <type_traits>
#include <vector>

namespace kq::test {
namespace {

void Check(QRBError result) {
  if (result != QRBSuccess) throw result;
}

template <class T>
std::string TextOf(const void* element) {
  T value;
  // Copied rather than dereferenced, since the element lies in raw bytes that needn't be aligned
  // for T.
  std::memcpy(&value, element, sizeof value);
  if constexpr (std::is_pointer_v<T>) {
    // A null string and an empty one give the same text.
    return '"' + std::string(value ? value : "") + '"';
  } else {
    // to_chars writes no terminator, so the zeros the array starts with end the text. It prints
    // int8_t as a number, not as a character, and a floating value in the shortest form that reads
    // back the same.
    std::array<char, 32> text{};
    std::to_chars(text.data(), text.data() + text.size(), value);
    return text.data();
  }
}

struct Type {
  const char* name;
  size_t size;
  std::string (*text)(const void*);
};

template <class T>
constexpr Type TypeOf(const char* name) {
  return {name, sizeof(T), TextOf<T>};
}

// The type number is the index, so the order matters: 1 is Int8, 13 is Struct, and the index must
// stay below 14. Empty and Struct have no formatter, so callers must branch off before they ask
// for an element's text.
constexpr Type kTypes[] = {
    {"Empty", 1, nullptr},         TypeOf<int8_t>("Int8"),     TypeOf<int16_t>("Int16"),
    TypeOf<int32_t>("Int32"),      TypeOf<int64_t>("Int64"),   TypeOf<uint8_t>("UInt8"),
    TypeOf<uint16_t>("UInt16"),    TypeOf<uint32_t>("UInt32"), TypeOf<uint64_t>("UInt64"),
    TypeOf<uint8_t>("Bool"),       TypeOf<float>("Single"),    TypeOf<double>("Double"),
    TypeOf<const char*>("String"), {"Struct", 0, nullptr},
};

// Not a byte larger than needed, so that the sanitizers notice a write beyond it.
class Elements {
 public:
  // The bytes start as zeros, so string slots are null until a read fills them.
  Elements(QRBDataType type, size_t count) : type_(type), bytes_(count * ElementSize(type)) {}
  // The destructor would otherwise suppress the move that a growing vector of Elements needs. A
  // moved-from vector is empty, so each string is still freed only once.
  Elements(Elements&&) = default;
  ~Elements() {
    if (type_ != QRBTypeString) return;
    // Strings read into this buffer belong to it.
    for (char* text : std::span(static_cast<char**>(data()), bytes_.size() / sizeof(char*)))
      QRBFreeMemory(text);
  }

  void* data() { return bytes_.data(); }

 private:
  QRBDataType type_;
  std::vector<uint8_t> bytes_;
};

// Takes the handle over: the caller must not use it afterwards.
std::string TextAndDispose(QRBData data) {
  std::string text = DataText(data);
  Check(QRBDisposeData(data));
  return text;
}

std::string ScalarText(QRBData data, QRBDataType type) {
  Elements value(type, 1);
  Check(QRBGetScalarDataValue(data, type, value.data()));
  return TypeText(type) + " " + ElementText(type, value.data());
}

std::string ArrayText(QRBData data, QRBDataType type, uint32_t dimensionCount) {
  std::vector<uint64_t> sizes(dimensionCount);
  Check(QRBGetArrayDataDimensions(data, dimensionCount, sizes.data()));
  std::string text = TypeText(type);
  // One dimension of 0 makes the whole count 0, and the element read below is then skipped.
  uint64_t count = 1;
  for (const uint64_t size : sizes) {
    text += '[' + std::to_string(size) + ']';
    count *= size;
  }
  // Struct elements have size 0 and no formatter here, so the shape is all that is printed, as in
  // "Struct[1]".
  if (type == QRBTypeStruct) return text;
  Elements elements(type, count);
  if (count != 0) Check(QRBGetArrayDataValue(data, type, elements.data(), count));
  return text + " " + ElementsText(type, elements.data(), count);
}

std::string StructText(QRBData data) {
  uint16_t count = 0;
  Check(QRBGetNumberOfStructFields(data, &count));
  std::vector<QRBData> fields(count);
  if (count != 0) Check(QRBGetStructFields(data, fields.data(), count));
  std::vector<std::string> texts;
  texts.reserve(count);
  for (QRBData field : fields) texts.push_back(TextAndDispose(field));
  return "Struct " + ListText(texts);
}

std::string SignalText(QRBDataType type, const void* samples, uint64_t count, const QRBAbsTime& t0,
                       double dt, QRBData attributes) {
  return TypeText(type) + " " + ElementsText(type, samples, count) + TimingText(t0, dt) +
         " with (" + TextAndDispose(attributes) + ")";
}

std::string WaveformText(QRBData data) {
  QRBDataType type = 0;
  uint64_t count = 0;
  Check(QRBGetWaveformDataInfo(data, &type, &count));
  Elements samples(type, count);
  QRBAbsTime t0{};
  double dt = 0;
  QRBData attributes = nullptr;
  Check(QRBGetWaveformDataValue(data, type, count, samples.data(), &t0, &dt, &attributes));
  return "Waveform " + SignalText(type, samples.data(), count, t0, dt, attributes);
}

std::string WaveformsText(QRBData data) {
  QRBDataType type = 0;
  uint64_t count = 0;
  Check(QRBGetWaveformsDataInfo(data, &count, &type));
  // Without waveforms there are no arrays to pass, so the reads below are left out.
  if (count == 0) return "Waveforms {}";
  std::vector<uint64_t> counts(count);
  Check(QRBGetWaveformsDataCounts(data, count, counts.data()));

  std::vector<Elements> samples;
  std::vector<void*> buffers(count);
  // Growth of samples moves its Elements, but a moved vector keeps its heap block, so the pointers
  // already stored stay valid.
  for (size_t i = 0; i < count; ++i) buffers[i] = samples.emplace_back(type, counts[i]).data();
  std::vector<QRBAbsTime> t0s(count);
  std::vector<double> dts(count);
  std::vector<QRBData> attributes(count);
  Check(QRBGetWaveformsDataValues(data, count, type, counts.data(), buffers.data(), t0s.data(),
                                  dts.data(), attributes.data()));
  std::vector<std::string> texts(count);
  for (size_t i = 0; i < count; ++i)
    texts[i] = SignalText(type, buffers[i], counts[i], t0s[i], dts[i], attributes[i]);
  return "Waveforms " + ListText(texts);
}

std::string ValueText(QRBData data) {
  // The state comes first because QRBGetDataType refuses a waveform.
  QRBWaveformState state = 0;
  Check(QRBGetDataWaveformState(data, &state));
  if (state == QRBWaveformSingle) return WaveformText(data);
  if (state == QRBWaveformArray) return WaveformsText(data);

  QRBDataType type = 0;
  uint32_t dimensionCount = 0;
  Check(QRBGetDataType(data, &type, &dimensionCount));
  // Dimensions are looked at before the type, since an array of structs also reports
  // QRBTypeStruct.
  if (dimensionCount != 0) return ArrayText(data, type, dimensionCount);
  if (type == QRBTypeEmpty) return TypeText(type);
  return type == QRBTypeStruct ? StructText(data) : ScalarText(data, type);
}

template <class Reader>
std::string TextOrError(Reader reader) {
  try {
    return reader();
  } catch (QRBError error) {
    return "error " + std::to_string(error);
  }
}

std::string AttributesText(QRBData data) {
  uint64_t count = 0;
  if (QRBGetNumberOfDataAttributes(data, &count) != QRBSuccess || count == 0) return "";
  // Owns the names, which must outlive the loop that looks attributes up by them.
  Elements buffer(QRBTypeString, count);
  const std::span names(static_cast<char**>(buffer.data()), count);
  Check(QRBGetDataAttributeNames(data, names.data(), count));

  std::string text;
  std::set<std::string> seen{"_KQ_MDT"};  // A received value may repeat a name.
  for (const char* name : names) {
    // The set starts with the mark's name, so insert reports false for it just as for a repeated
    // name.
    if (!seen.insert(name).second) continue;
    // Caught for each attribute, so that an unreadable one shows its error in its own parentheses
    // and the others still follow.
    text += " @" + std::string(name) + "=(" + TextOrError([&] {
              QRBData value = nullptr;
              Check(QRBGetDataAttribute(data, name, &value));
              return TextAndDispose(value);
            }) +
            ")";
  }
  return text;
}

}  // namespace

std::string DataText(QRBData data) {
  return TextOrError([&] { return ValueText(data); }) + AttributesText(data);
}

std::string TypeText(QRBDataType type) { return kTypes[type].name; }

size_t ElementSize(QRBDataType type) { return kTypes[type].size; }

std::string ElementText(QRBDataType type, const void* elements, size_t index) {
  return kTypes[type].text(static_cast<const uint8_t*>(elements) + index * ElementSize(type));
}

std::string ElementsText(QRBDataType type, const void* elements, size_t count) {
  std::vector<std::string> texts(count);
  for (size_t i = 0; i < count; ++i) texts[i] = ElementText(type, elements, i);
  return ListText(texts);
}

std::string TimingText(const QRBAbsTime& t0, double dt) {
  // The fraction is printed as its raw whole number: "2+1" does not mean 2.1 seconds.
  return " at " + std::to_string(t0.seconds) + "+" + std::to_string(t0.fraction) + " by " +
         TextOf<double>(&dt);
}

std::string ListText(std::span<const std::string> items) {
  std::string text = "{";
  // The first item is known by its address, not its text, so equal items still get their commas.
  for (const std::string& item : items) text += (&item == items.data() ? "" : ", ") + item;
  return text + "}";
}

}  // namespace kq::test
