#include <tuple>
#include <utility>

#include "interfaces/VarDataFactories.h"
#include "values/Guts.h"

namespace kq::values {
namespace {

// Has the truth and the numeric value of what it holds.
class CellGuts final : public Guts<CellGuts, ICellGuts> {
 public:
  explicit CellGuts(VarData::Cell cell) : cell_(std::move(cell)) {}

  bool toBool() const override { return cell_.value.toBool(); }
  double toDouble() const override { return cell_.value.toDouble(); }
  std::weak_ordering order(const CellGuts& other) const {
    const auto numbers =
        std::tie(cell_.first, cell_.second) <=> std::tie(other.cell_.first, other.cell_.second);
    return std::is_neq(numbers) ? numbers : TotalOrder(cell_.value, other.cell_.value);
  }

  void get(uint16_t& first, uint16_t& second, VarData& value) const override {
    first = cell_.first;
    second = cell_.second;
    value = cell_.value;
  }

 private:
  const VarData::Cell cell_;
};

}  // namespace
}  // namespace kq::values

ICellGuts* NewCellGuts(uint16_t first, uint16_t second, const VarData* value) {
  return new kq::values::CellGuts({first, second, *value});
}
