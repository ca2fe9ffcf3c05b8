#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "interfaces/VarDataFactories.h"
#include "kq/vel/DLLAlloc.h"
#include "values/Guts.h"

namespace kq::values {
namespace {

struct KeyLess {
  bool operator()(const VarData& a, const VarData& b) const { return std::is_lt(TotalOrder(a, b)); }
};

using Entries = std::map<VarData, VarData, KeyLess>;

std::weak_ordering EntryOrder(const Entries::value_type& a, const Entries::value_type& b) {
  const std::weak_ordering keys = TotalOrder(a.first, b.first);
  return std::is_neq(keys) ? keys : TotalOrder(a.second, b.second);
}

// A Vector has no text of its own, so here it shows its elements.
void AppendText(const VarData& value, std::u16string& text) {
  if (!value.is(VarDataType::Vector)) {
    text += value.toWideText().view();
    return;
  }
  text += u'[';
  for (uint32_t i = 0; i < value.count(); ++i) {
    if (i != 0) text += u", ";
    AppendText(value.elementAt(i), text);
  }
  text += u']';
}

class Iterator final : public IDictionaryIterator {
 public:
  explicit Iterator(Entries::iterator position) : position_(position) {}

  void destroy() noexcept override { delete this; }
  void reserved() override {}
  const VarData& value() const override { return position_->second; }
  const VarData& key() const override { return position_->first; }
  VarData& mutableValue() override { return position_->second; }
  void next() override { ++position_; }
  void previous() override { --position_; }
  bool equals(const IDictionaryIterator& other) const override {
    return position_ == static_cast<const Iterator&>(other).position_;
  }
  IDictionaryIterator* clone() const override { return new Iterator(position_); }

 private:
  Entries::iterator position_;
};

// True when it has entries, and without a numeric value.
class DictionaryGuts final : public Guts<DictionaryGuts, IDictionaryGuts> {
 public:
  explicit DictionaryGuts(Entries entries = {}) : entries_(std::move(entries)) {}

  bool toBool() const override { return !entries_.empty(); }
  double toDouble() const override { return 0.0; }
  std::weak_ordering order(const DictionaryGuts& other) const {
    return RangeOrder(entries_, other.entries_, EntryOrder);
  }

  void set(VarData key, VarData value) override {
    entries_.insert_or_assign(std::move(key), std::move(value));
  }

  const VarData& find(const VarData& key) const override {
    const auto found = entries_.find(key);
    if (found == entries_.end()) throw KeyErrorException();
    return found->second;
  }

  VarData& findOrInsert(const VarData& key) override { return entries_[key]; }
  IDictionaryIterator* begin() override { return new Iterator(entries_.begin()); }
  IDictionaryIterator* end() override { return new Iterator(entries_.end()); }
  IDictionaryIterator* findIterator(const VarData& key) override {
    return new Iterator(entries_.find(key));
  }

  // By position, because `key` may be the stored key itself.
  void erase(const VarData& key) override {
    if (const auto found = entries_.find(key); found != entries_.end()) entries_.erase(found);
  }

  bool contains(const VarData& key) const override { return entries_.contains(key); }
  IDictionaryGuts* clone() const override { return new DictionaryGuts(entries_); }

  char16_t* textForm() const override {
    std::u16string text = u"{";
    const char16_t* separator = u"";
    for (const auto& [key, value] : entries_) {
      text += std::exchange(separator, u", ");
      AppendText(key, text);
      text += u": ";
      AppendText(value, text);
    }
    text += u'}';
    // The result ends at its first NUL, so one inside a text would cut off the rest.
    std::replace(text.begin(), text.end(), u'\0', u' ');

    auto* copy = static_cast<char16_t*>(vel::DLLAlloc((text.size() + 1) * sizeof(char16_t)));
    std::copy_n(text.c_str(), text.size() + 1, copy);
    return copy;
  }

  uint32_t count() const override { return static_cast<uint32_t>(entries_.size()); }

 private:
  Entries entries_;
};

}  // namespace
}  // namespace kq::values

IDictionaryGuts* NewVarDataDictionary() { return new kq::values::DictionaryGuts; }

void hxd_free(void* memory) { kq::vel::DLLFree(memory); }
