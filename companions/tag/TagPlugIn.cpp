/*
 * Checks the attributes of tags for a plug-in host. The exported function makes a library, the
 * library makes a class object for the one name it knows, and that object tests an attribute
 * dictionary against a table of rules by key. Neither object holds state, and each lives until its
 * release is called.
 */
#include <cmath>
#include <optional>
#include <string>

#include "interfaces/Export.h"
#include "interfaces/MonadPlugIn.h"
#include "interfaces/TagAttributes.h"

namespace kq::tag {
namespace {

struct Rule {
  bool (*accepts)(const VarData& value);
  const char16_t* complaint;
};

// A NaN fails the range comparisons, and 2.5 fails because its floor is 2.
bool IsCount(const VarData& value) {
  const std::optional<double> number = value.tryGetNumber();
  return number && *number >= 0 && *number <= kNoLimit && *number == std::floor(*number);
}

bool IsText(const VarData& value) {
  return value.is(VarDataType::AnsiString) || value.is(VarDataType::UnicodeString);
}

bool IsBool(const VarData& value) { return value.is(VarDataType::Bool); }

constexpr Rule kCountRule{IsCount, u"The value must be a whole number from 0 to 4294967295."};
constexpr Rule kTextRule{IsText, u"The value must be a text."};
constexpr Rule kBoolRule{IsBool, u"The value must be a Boolean."};

// Any other key may hold anything, so that the attributes of a later version pass.
constexpr std::pair<uint32_t, Rule> kRules[] = {
    {kVersion, kCountRule},       {kValueLimit, kCountRule}, {kArrayLimit, kCountRule},
    {kWaveformLimit, kCountRule}, {kText, kTextRule},        {kBufferCount, kCountRule},
    {kBufferLimit, kCountRule},   {kFlag, kBoolRule},
};

class TagClass final : public dorvik::IMonadClass {
 public:
  // Stops at the first broken rule in the order of kRules, so error describes one problem, and is
  // left untouched when the attributes pass.
  bool validateAttributes(const VarData& attributes, dorvik::AttributeError& error) override {
    if (!attributes.is(VarDataType::Dictionary)) {
      error.message = u"The attributes must be a dictionary.";
      return false;
    }
    for (const auto& [number, rule] : kRules) {
      const VarData key(number);
      // A missing key passes, so that each attribute is optional; contains is asked first, so find
      // runs only for a key that is there.
      if (!attributes.contains(key) || rule.accepts(attributes.find(key))) continue;
      // The path names the offending key by its number in decimal.
      error.path.emplace_back(std::to_string(number).c_str());
      error.message = rule.complaint;
      return false;
    }
    return true;
  }

  dorvik::MonadClassInfo getInfo() override {
    dorvik::MonadClassInfo info;
    info.name = kClassName;
    info.supportsInstances = true;
    info.description = u"A network variable";
    info.defaultAttributes = VarData::newDictionary();
    return info;
  }

  // Matches the new in getClass; the object must not be used afterwards.
  void release() override { delete this; }
};

class TagLibrary final : public dorvik::IMonadLibrary {
 public:
  // Each call makes a separate object, which the caller gives up through release; other names get
  // null.
  dorvik::IMonadClass* getClass(const vel::WideString& className) override {
    return className == kClassName ? new TagClass : nullptr;
  }

  vel::Vector<vel::WideString>& getClassNames(vel::Vector<vel::WideString>& names) override {
    names.emplace_back(kClassName);
    return names;
  }

  void release() override { delete this; }
};

}  // namespace

HOSKEL_EXPORT dorvik::IMonadLibrary* kq_monads_tag_NewMonadLibrary() { return new TagLibrary; }

}  // namespace kq::tag
