#pragma once

#include <cstdint>

#include "kq/vel/QuarnURL.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"

namespace kq::vel {

// The location of a database, \\machine\database[\more...] (Absolute), or a list of components
// (Relative). Components are plain texts without '\'; there is no quoting. A change that would
// break these rules throws SyntaxError and leaves the URL as it was; another kind is an
// InvalidArgument.
class OstrelURL {
 public:
  using Kind = URLKind;

  static bool isValid(WideView text);
  // 3 to 128 characters, none of \/:*?"<>|
  static bool isValidDatabaseName(WideView name);
  static bool isValidHostName(WideView name);
  static bool isValidComponent(WideView component);

  OstrelURL() = default;
  explicit OstrelURL(WideView text);
  // The components are taken unchecked.
  OstrelURL(const WideString* first, const WideString* last, Kind kind);
  // The part of the URL before one of its own positions.
  OstrelURL(const OstrelURL& url, const WideString* position);
  // The rest is empty, or the Absolute URL of a variable in that database.
  OstrelURL(const WideString& machine, const WideString& database, const QuarnURL& rest);
  template <URLOrText<OstrelURL> Base, URLOrText<OstrelURL> Relative>
  OstrelURL(const Base& base, const Relative& relative) : OstrelURL(base) {
    append(OstrelURL(relative));
  }

  // Takes the text's kind, and appends its components to those already there.
  void parse(WideView text);

  Kind kind() const { return kind_; }
  void setKind(Kind kind);

  uint32_t size() const { return components_.size(); }
  bool empty() const { return components_.empty(); }
  const WideString* begin() const { return components_.begin(); }
  const WideString* end() const { return components_.end(); }
  // Throw OutOfRange.
  const WideString& operator[](uint32_t index) const { return components_.at(index); }
  WideString& operator[](uint32_t index) { return components_.at(index); }

  void appendComponent(const WideString& component);
  void append(const OstrelURL& other);
  void removeLast();
  void swap(OstrelURL& other) noexcept;

  // Where an Absolute URL names this machine by an alias or address, puts in its host name.
  void canonicalizeLocalMachine(bool useCache);
  // The same, also for the machine of the variable that follows the database name.
  void canonicalizeLocalMachines(bool useCache);

  // The variable that follows the database name, as an Absolute URL.
  QuarnURL toQuarnURL() const;

  // Empty for a URL without components.
  void toString(WideString& result) const { result = getString(); }
  WideString getString() const;

  // Case is ignored. Equality takes in the kind; the order is that of the components alone.
  bool operator==(const OstrelURL& other) const;
  bool operator<(const OstrelURL& other) const;

  // u32 kind, u32 count, the components.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  bool followsRules() const;
  void canonicalizeMachineAt(uint32_t index, bool useCache);

  Vector<WideString> components_;
  Kind kind_ = Kind::Relative;
};

// Replaces every '\' and every character of the set, so that the text can serve as a component.
void ReplaceCharacters(WideString& text, char16_t replacement, WideView set);

}  // namespace kq::vel
