// Drives sequences of data exports over a few handles. After each step every handle must read back
// as a model of it says, and at the end none may be left. One step takes a value as from a peer.

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string>
#include <vector>

#include "client/data/DataText.h"
#include "client/data/QuarnData.h"
#include "fuzz/Require.h"
#include "hoskel.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::test {
namespace {

using client::DataHandles;

constexpr char kEmpty[] = "Empty";
// Reads as the value of a handle that was empty when it got an attribute, and as the attributes of
// a waveform given none.
constexpr char kUntyped[] = "error -6354";
// Two names differ only in case and the model compares them exactly, so they must stay separate
// attributes.
constexpr std::array<const char*, 4> kNames = {"a", "A", "odd", "even"};
constexpr int kMaxSteps = 30;  // Too few to nest values as deeply as is refused.
// A struct may hold the same slot three times, so one step can triple a text. Slots above this
// size are renewed.
constexpr size_t kMaxPartText = 2000;

// What one handle should hold: its text, and the parts that can be taken out again. The steps
// build it by position, as in {text, true, fields}, so the order of the members matters.
struct Model {
  // Attributes nest: a value v whose attribute odd is w, which itself has x as its attribute a,
  // reads as v @odd=(w @a=(x)).
  std::string text() const {
    std::string all = value;
    for (const Model& attribute : attributes)
      all += " @" + attribute.name + "=(" + attribute.text() + ")";
    return all;
  }

  auto find(const char* wanted) { return std::ranges::find(attributes, wanted, &Model::name); }

  std::string value = kEmpty;
  // Decides whether reading or deleting an attribute is refused as not available. Some kinds of
  // value set it, as does gaining an attribute or being put into another value, and it stays set
  // until a new value replaces the model.
  bool takesAttributes = false;
  std::vector<Model> fields = {};
  std::vector<Model> attributes = {};
  std::string name = {};  // Of an attribute.
};

// Owns four handles with a model for each. The constructor makes them empty, play changes them by
// steps read from the input, and the destructor disposes them before it counts, so a handle that a
// step lost shows up there.
class Run {
 public:
  explicit Run(std::span<const uint8_t> input) : input_(input) {
    for (Slot& slot : slots_) expect(QRBCreateScalarDataValue(&slot.data, QRBTypeEmpty));
  }

  ~Run() {
    for (Slot& slot : slots_) expect(QRBDisposeData(slot.data));
    Require(DataHandles::count() == 0, "no handle is left");
  }

  void play() {
    static constexpr std::array kSteps = {
        &Run::receive,         &Run::setScalar,    &Run::setArray,     &Run::setStruct,
        &Run::setWaveform,     &Run::setWaveforms, &Run::setAttribute, &Run::getAttribute,
        &Run::deleteAttribute, &Run::getField,     &Run::renew};
    for (int i = 0; i < kMaxSteps && !input_.empty(); ++i) {
      // The step is read before the slot, in a statement of its own, so an input replays the same
      // way each time. A byte of 13 picks 13 % 11 = 2, which is setArray.
      const auto step = pick(kSteps);
      (this->*step)(pick(slots_));
      // All slots are compared, not just the picked one, so a change that leaks into another
      // handle shows.
      for (Slot& slot : slots_) {
        Require(DataText(slot.data) == slot.model.text(), "a handle reads back as its model");
        if (slot.model.text().size() > kMaxPartText) renew(slot);
      }
    }
  }

 private:
  struct Slot {
    QRBData data = nullptr;
    Model model;
  };

  static void expect(QRBError result, QRBError expected = QRBSuccess) {
    Require(result == expected, "an export gives the code that the model expects");
  }

  // No handle is made between the two calls, so the second must find the handle gone. The model
  // comes by value because it may be part of the slot that is overwritten.
  static void replace(Slot& slot, QRBData data, Model model) {
    expect(QRBDisposeData(slot.data));
    expect(QRBDisposeData(slot.data), QRBErrorInvalidDataHandle);
    slot = {data, std::move(model)};
  }

  // A set that is to give `expected`, and the value that it leaves if that is success.
  static void expectSet(Slot& slot, QRBError result, QRBError expected, Model model) {
    expect(result, expected);
    // After a refusal the old model stays, so play checks that the handle kept its value.
    if (result == QRBSuccess) slot.model = std::move(model);
  }

  // The model of a value that goes into another. `error` keeps the first failure.
  static Model nested(Slot& part, QRBError& error) {
    // The part itself is marked, not only the copy, since going into another value lets it take
    // attributes from then on. Parts after a failure stay unmarked: of x, an empty one and y, only
    // x is marked.
    if (error == QRBSuccess && part.model.value == kEmpty) error = QRBErrorDataEmpty;
    if (error == QRBSuccess) part.model.takesAttributes = true;
    return part.model;
  }

  uint8_t byte() {
    // Zeros follow the end of the input, so a step that has begun can finish.
    if (input_.empty()) return 0;
    return std::exchange(input_, input_.subspan(1)).front();
  }

  template <class T>
  T raw() {
    std::array<uint8_t, sizeof(T)> bytes{};
    for (uint8_t& each : bytes) each = byte();
    return std::bit_cast<T>(bytes);
  }

  template <class Array>
  auto pick(Array& choices) -> decltype(choices[0]) {
    // Gives a reference to the element, so a picked slot is changed in place.
    return choices[byte() % choices.size()];
  }

  // Reaches one past QRBTypeStruct, so a type that must be refused is tried too.
  QRBDataType anyType() { return byte() % (QRBTypeStruct + 2); }

  // Exactly as large as its elements, but never null.
  std::vector<uint8_t> elements(QRBDataType type, size_t count) {
    if (type == QRBTypeEmpty || type >= QRBTypeStruct || count == 0) return {0};
    std::vector<uint8_t> bytes(count * ElementSize(type));
    if (type == QRBTypeString) {
      // The bytes hold pointers here, null or into the static kNames, so the texts outlive the
      // vector.
      for (auto& text : std::span(reinterpret_cast<const char**>(bytes.data()), count))
        text = byte() % 4 == 0 ? nullptr : pick(kNames);
    } else {
      for (uint8_t& each : bytes) each = byte();
    }
    return bytes;
  }

  template <class T, class Argument = T>
  void setScalarTo(Slot& slot, QRBDataType type, T value) {
    // Of the scalars, only the 64-bit integers take attributes from the start. The new model has
    // no fields or attributes, so a set must drop the old ones.
    const bool isWide = type == QRBTypeInt64 || type == QRBTypeUInt64;
    expectSet(slot, QRBSetScalarDataValue(slot.data, type, static_cast<Argument>(value)),
              QRBSuccess, {TypeText(type) + " " + ElementText(type, &value), isWide});
  }

  void setScalar(Slot& slot) {
    // Setting Empty succeeds, but the model is left alone, so the handle must keep what it held.
    // QRBTypeStruct and the type after it must be refused.
    switch (const QRBDataType type = anyType()) {
      // clang-format off
      case QRBTypeEmpty:  return expect(QRBSetScalarDataValue(slot.data, type));
      case QRBTypeInt64:
      case QRBTypeUInt64: return setScalarTo(slot, type, raw<int64_t>());
      case QRBTypeBool:   return setScalarTo(slot, type, byte() % 2);
      case QRBTypeSingle: return setScalarTo<float, double>(slot, type, raw<float>());
      case QRBTypeDouble: return setScalarTo(slot, type, raw<double>());
      case QRBTypeString: return setScalarTo(slot, type, pick(kNames));
      // clang-format on
      default:
        if (type < QRBTypeStruct) return setScalarTo(slot, type, raw<int32_t>());
        expect(QRBSetScalarDataValue(slot.data, type, 0), QRBErrorInvalidDataType);
    }
  }

  void setArray(Slot& slot) {
    const QRBDataType type = anyType();
    std::vector<uint64_t> sizes(1 + byte() % 3);
    std::string shape;
    size_t count = 1;
    for (uint64_t& size : sizes) {
      // A single 0 empties the array: [2][0][3] has 0 elements, while its shape keeps all three
      // sizes.
      count *= size = byte() % 4;
      shape += '[' + std::to_string(size) + ']';
    }
    const std::vector<uint8_t> bytes = elements(type, count);
    const QRBError result =
        QRBSetArrayDataValue(slot.data, type, bytes.data(), sizes.size(), sizes.data());
    if (type == QRBTypeEmpty || type >= QRBTypeStruct)
      return expect(result, QRBErrorInvalidDataType);
    expectSet(slot, result, QRBSuccess,
              {TypeText(type) + shape + " " + ElementsText(type, bytes.data(), count), true});
  }

  void setStruct(Slot& slot) {
    QRBError expected = QRBSuccess;
    std::vector<QRBData> handles(1 + byte() % 3);
    std::vector<Model> fields;
    std::vector<std::string> texts;
    // A slot may be picked twice or be the target itself; the copies from nested keep what it held
    // before the set.
    for (QRBData& handle : handles) {
      Slot& field = pick(slots_);
      handle = field.data;
      texts.push_back(fields.emplace_back(nested(field, expected)).text());
    }
    expectSet(slot, QRBSetStructDataValue(slot.data, handles.data(), handles.size()), expected,
              {"Struct " + ListText(texts), true, fields});
  }

  // The arguments for some waveforms, and what is to come of them.
  struct Signals {
    QRBDataType type = 0;
    QRBError expected = QRBSuccess;
    // Owns what samples points to. The inner buffers stay put when this vector grows or the whole
    // is returned, as moving a vector keeps its buffer.
    std::vector<std::vector<uint8_t>> storage;
    std::vector<const void*> samples;
    std::vector<uint64_t> counts;
    std::vector<QRBAbsTime> t0s;
    std::vector<double> dts;
    std::vector<QRBData> attributes;
    std::vector<std::string> texts;
  };

  Signals signals(size_t count) {
    Signals all;
    all.type = anyType();
    // Decided before any part is looked at, so with a refused type nested leaves both the error
    // and the parts as they are.
    if (all.type == QRBTypeEmpty || all.type == QRBTypeBool || all.type >= QRBTypeString)
      all.expected = QRBErrorInvalidDataType;
    for (size_t i = 0; i < count; ++i) {
      all.counts.push_back(byte() % 4);
      all.samples.push_back(all.storage.emplace_back(elements(all.type, all.counts[i])).data());
      all.t0s.push_back(raw<QRBAbsTime>());
      all.dts.push_back(raw<double>());
      Slot* const part = byte() % 2 != 0 ? &pick(slots_) : nullptr;
      all.attributes.push_back(part ? part->data : nullptr);
      const std::string attributes = part ? nested(*part, all.expected).text() : kUntyped;
      // No text is needed after a failure, but the loop runs on, since the call takes an entry for
      // each waveform from every array.
      if (all.expected != QRBSuccess) continue;
      all.texts.push_back(TypeText(all.type) + " " +
                          ElementsText(all.type, all.samples[i], all.counts[i]) +
                          TimingText(all.t0s[i], all.dts[i]) + " with (" + attributes + ")");
    }
    return all;
  }

  void setWaveform(Slot& slot) {
    const Signals one = signals(1);
    expect(QRBSetWaveformDataValue(slot.data, one.type, one.counts[0], one.samples[0],
                                   one.t0s.data(), one.dts[0], one.attributes[0]),
           one.expected);
    if (one.expected == QRBSuccess) slot.model = {"Waveform " + one.texts[0], true};
  }

  void setWaveforms(Slot& slot) {
    const Signals all = signals(byte() % 4);
    const QRBError result = QRBSetWaveformsDataValue(
        slot.data, all.counts.size(), all.type, all.counts.data(), all.samples.data(),
        all.t0s.data(), all.dts.data(), all.attributes.data());
    expectSet(slot, result, all.expected, {"Waveforms " + ListText(all.texts), true});
  }

  void setAttribute(Slot& slot) {
    const char* name = pick(kNames);
    Slot& part = pick(slots_);
    QRBError expected = QRBSuccess;
    // A copy taken before the slot changes, so a value can become its own attribute.
    Model attribute = nested(part, expected);
    attribute.name = name;
    expect(QRBSetDataAttribute(slot.data, name, part.data), expected);
    if (expected != QRBSuccess) return;

    Model& model = slot.model;
    if (model.value == kEmpty) model.value = kUntyped;
    model.takesAttributes = true;
    // A known name keeps its place and a new one goes first: setting a, odd and then a again reads
    // as odd, a.
    if (const auto old = model.find(name); old != model.attributes.end()) {
      *old = attribute;
    } else {
      model.attributes.insert(model.attributes.begin(), attribute);
    }
  }

  void getAttribute(Slot& slot) {
    const char* name = pick(kNames);
    const auto found = slot.model.find(name);
    const bool isThere = found != slot.model.attributes.end();
    // Neither of the two answers, so the check fails if the call writes nothing.
    uint32_t exists = 2;
    QRBCheckDataAttribute(slot.data, name, &exists);
    Require(exists == uint32_t{isThere}, "an attribute exists when it can be read");

    QRBData data = nullptr;
    const QRBError result = QRBGetDataAttribute(slot.data, name, &data);
    if (!slot.model.takesAttributes) return expect(result, QRBErrorDataAttributeNotAvailable);
    expect(result, isThere ? QRBSuccess : QRBErrorUnexpected);
    if (isThere) replace(pick(slots_), data, *found);
  }

  void deleteAttribute(Slot& slot) {
    const char* name = pick(kNames);
    // Deleting a name that isn't there succeeds too, as long as the value takes attributes.
    expect(QRBDeleteDataAttribute(slot.data, name),
           slot.model.takesAttributes ? QRBSuccess : QRBErrorDataAttributeNotAvailable);
    std::erase_if(slot.model.attributes, [&](const Model& each) { return each.name == name; });
  }

  void getField(Slot& slot) {
    // A copy, because replace may overwrite this very slot while later fields are still to be
    // read.
    const std::vector<Model> fields = slot.model.fields;
    std::vector<QRBData> handles(1 + byte() % 3);
    const QRBError result = QRBGetStructFields(slot.data, handles.data(), handles.size());
    if (slot.model.value == kEmpty) return expect(result, QRBErrorDataEmpty);
    if (fields.empty()) return expect(result, QRBErrorNotAStruct);
    if (fields.size() != handles.size()) return expect(result, QRBErrorInvalidArgument);
    expect(result);
    for (size_t i = 0; i < fields.size(); ++i) replace(pick(slots_), handles[i], fields[i]);
  }

  // Setting a handle to Empty leaves its value, so a slot is emptied by giving it a new handle.
  void renew(Slot& slot) {
    QRBData data = nullptr;
    expect(QRBCreateScalarDataValue(&data, QRBTypeEmpty));
    replace(slot, data, {});
  }

  // There is no model of such a value, but it must be safe to read, and read the same wherever it
  // is put.
  void receive(Slot& slot) {
    VarData value;
    const uint8_t* cursor = input_.data();
    try {
      value.deserialize(cursor, cursor + input_.size(), VarData::kCompact);
    } catch (const vel::DeserializationError&) {
      // The refused bytes stay in the input, where later steps read them as their choices.
      return;
    }
    input_ = input_.subspan(cursor - input_.data());
    const DataHandles::Owned owned{client::QuarnData(value)};
    QRBData data = owned.get();
    DataText(data);

    if (QRBSetStructDataValue(slot.data, &data, 1) == QRBSuccess) {
      Require(DataText(slot.data) == "Struct {" + DataText(data) + "}", "a field reads the same");
    }
    // The attribute must go on an empty handle, or the text would not start with kUntyped.
    renew(slot);
    if (QRBSetDataAttribute(slot.data, "a", data) == QRBSuccess) {
      Require(DataText(slot.data) == kUntyped + (" @a=(" + DataText(data) + ")"),
              "an attribute reads the same");
    }
    // No model describes the value, so the slot must be empty again before play compares it.
    renew(slot);
  }

  std::span<const uint8_t> input_;
  std::array<Slot, 4> slots_;
};

}  // namespace
}  // namespace kq::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The temporary Run is destroyed at the end of this statement, so its count of handles is
  // checked for each input.
  kq::test::Run({data, size}).play();
  return 0;
}
