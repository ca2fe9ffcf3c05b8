#include <tuple>
#include <utility>
#include <vector>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/ByteView.h"
#include "kq/vel/SafeInteger.h"
#include "kq/vel/Serialization.h"
#include "kq/vel/exception/Exception.h"
#include "quarn/hxstatic/GXVariant.h"
#include "values/Guts.h"

namespace kq::values {
namespace {

// Holds its two parts unread. Has the truth and the numeric value of its plain value, if any.
class GXVariantGuts final : public Guts<GXVariantGuts, IGXVariantGuts> {
 public:
  GXVariantGuts(std::vector<uint16_t> words, vel::ByteView data)
      : words_(std::move(words)), data_(data.begin(), data.end()) {}

  bool toBool() const override { return plainOrNull().toBool(); }
  double toDouble() const override { return plainOrNull().toDouble(); }
  std::weak_ordering order(const GXVariantGuts& other) const {
    return std::tie(words_, data_) <=> std::tie(other.words_, other.data_);
  }

  void get(const uint16_t*& words, uint32_t& wordCount, const uint8_t*& data,
           uint32_t& dataLength) const override {
    words = words_.data();
    wordCount = countOfWords();
    data = data_.data();
    dataLength = static_cast<uint32_t>(data_.size());
  }

  uint32_t payloadSize(bool /*compact*/) const override {
    return vel::SafeInteger(countOfWords()).timesTwo() + sizeof(uint32_t) +
           vel::ByteView(data_).serializedSize();
  }

  void write(uint8_t*& cursor, const uint8_t* end, uint32_t size) const override {
    vel::EnsureWritable(size, cursor, end);
    vel::Serialize(countOfWords(), cursor, end);
    vel::SerializeBytes(words_.data(), words_.size() * sizeof(uint16_t), cursor, end);
    vel::ByteView(data_).serialize(cursor, end);
  }

 private:
  uint32_t countOfWords() const { return static_cast<uint32_t>(words_.size()); }

  VarData plainOrNull() const {
    try {
      VarData plain;
      vel::AnsiString name;
      GXVariantToVarData(plain, words_, data_, GXMode::Plain, name, false);
      return plain;
    } catch (const vel::Exception&) {
      return {};
    }
  }

  const std::vector<uint16_t> words_;
  const std::vector<uint8_t> data_;
};

std::vector<uint16_t> ReadWords(const uint8_t*& cursor, const uint8_t* end) {
  const auto count = vel::Deserialize<uint32_t>(cursor, end);
  vel::EnsureReadable(count * sizeof(uint16_t), cursor, end);
  std::vector<uint16_t> words(count);
  for (uint16_t& word : words) word = vel::Deserialize<uint16_t>(cursor, end);
  return words;
}

}  // namespace
}  // namespace kq::values

IGXVariantGuts* NewVarDataGXVariant(const uint16_t* words, uint32_t wordCount, const uint8_t* data,
                                    uint32_t dataLength) {
  return new kq::values::GXVariantGuts({words, words + wordCount}, {data, dataLength});
}

IGXVariantGuts* DeserializeVarDataGXVariant(const uint8_t** cursor, const uint8_t* end) {
  const uint8_t* position = *cursor;
  std::vector<uint16_t> words = kq::values::ReadWords(position, end);
  const auto data = kq::vel::Deserialize<kq::vel::ByteView>(position, end);
  auto* guts = new kq::values::GXVariantGuts(std::move(words), data);
  *cursor = position;
  return guts;
}
