#include <optional>
#include <utility>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/flex/FlexData.h"
#include "values/FlexConversion.h"
#include "values/Guts.h"

using kq::vel::FlexData;

namespace kq::values {
namespace {

// Has the truth and the numeric value of the scalar that it holds, if any.
class FlexDataGuts final : public Guts<FlexDataGuts, IFlexDataGuts, IFlexDataGuts2> {
 public:
  explicit FlexDataGuts(FlexData&& value) : value_(std::move(value)) {}

  bool toBool() const override { return toDouble() != 0.0; }
  double toDouble() const override { return NumericValue(value_); }
  std::weak_ordering order(const FlexDataGuts& other) const {
    return value_.compare(other.value_) <=> 0;
  }

  const FlexData& flexData() const override { return value_; }
  uint32_t payloadSize(bool /*compact*/) const override { return value_.serializedSize(); }

  void write(uint8_t*& cursor, const uint8_t* end, uint32_t size) const override {
    vel::EnsureWritable(size, cursor, end);
    value_.serialize(cursor, end);
  }

  void plainValue(VarData& value) const override {
    bool success = false;
    plainValue(value, success);
    if (!success) throw WithLocation(vel::UnableToConvert());
  }

  void plainValue(VarData& value, bool& success) const override {
    std::optional<VarData> plain = PlainValue(value_);
    success = plain.has_value();
    if (plain) value = std::move(*plain);
  }

 private:
  const FlexData value_;
};

}  // namespace
}  // namespace kq::values

using kq::values::FlexDataGuts;

IFlexDataGuts* NewVarDataFlexData(const FlexData* value) {
  return new FlexDataGuts(FlexData(*value));
}

IFlexDataGuts* NewVarDataFlexDataByMove(FlexData* value) {
  return new FlexDataGuts(std::move(*value));
}

IFlexDataGuts* NewVarDataFlexDataFromVarData(const VarData* value) {
  return new FlexDataGuts(kq::values::ToFlexData(*value));
}

IFlexDataGuts* DeserializeVarDataFlexData(const uint8_t** cursor, const uint8_t* end) {
  const uint8_t* position = *cursor;
  // FlexData would take a null cursor for the empty value.
  kq::vel::EnsureReadable(sizeof(uint32_t), position, end);
  FlexData value;
  try {
    value.deserializeAt(position, end);
  } catch (const kq::vel::Exception&) {
    // To the reader of a VarData, every flaw in its input is the same failure.
    throw WithLocation(kq::vel::DeserializationError());
  }
  auto* guts = new FlexDataGuts(std::move(value));
  *cursor = position;
  return guts;
}
