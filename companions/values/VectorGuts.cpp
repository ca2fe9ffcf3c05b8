/*
 * Keeps a growable list of variant values: reading past the end gives a default value, while
 * writing past it extends the list, within a limited gap.
 */
#include <utility>
#include <vector>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/SafeInteger.h"
#include "kq/vel/exception/Exceptions.h"
#include "values/Guts.h"

namespace kq::values {
namespace {

// Has the truth and the numeric value of its first element, which is where a scalar goes when it
// becomes a vector.
class VectorGuts final : public Guts<VectorGuts, IVectorGuts> {
 public:
  explicit VectorGuts(std::vector<VarData> elements = {}) : elements_(std::move(elements)) {}

  bool toBool() const override { return at(0).toBool(); }
  double toDouble() const override { return at(0).toDouble(); }
  std::weak_ordering order(const VectorGuts& other) const {
    return RangeOrder(elements_, other.elements_, TotalOrder);
  }

  void elementAt(VarData& element, uint32_t index) const override { element = at(index); }

  void setElement(uint32_t index, VarData element) override {
    if (index >= count()) {
      // The subtraction can't wrap, since index is at least count() here. With 3 elements, index 5
      // is a gap of 2; if kMaxGap allows it, the resize to 6 leaves default values at 3 and 4.
      if (index - count() > kMaxGap) throw WithLocation(vel::OutOfRange());
      elements_.resize(vel::SafeInteger(index) + 1);
    }
    elements_[index] = std::move(element);
  }

  uint32_t count() const override { return static_cast<uint32_t>(elements_.size()); }
  IVectorGuts* clone() const override { return new VectorGuts(elements_); }

 private:
  // Through this, an empty vector takes its truth and number from a default VarData.
  VarData at(uint32_t index) const { return index < count() ? elements_[index] : VarData(); }

  std::vector<VarData> elements_;
};

}  // namespace
}  // namespace kq::values

IVectorGuts* NewVectorGuts() { return new kq::values::VectorGuts; }
