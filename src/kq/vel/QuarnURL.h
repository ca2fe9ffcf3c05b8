#pragma once

#include <concepts>
#include <cstdint>

#include "kq/vel/StringBase.h"
#include "kq/vel/URLLexer.h"
#include "kq/vel/Vector.h"
#include "kq/vel/exception/Exception.h"

namespace kq::vel {

// A URL, or a text to be parsed as one.
template <typename T, typename URL>
concept URLOrText = std::same_as<T, URL> || std::convertible_to<const T&, WideView>;

// The path of a variable, folder or process; URLLexer.h has the grammar. The first component is the
// machine of an Absolute URL, the process of a MachineRelative one, and else part of the path.
// Misuse throws SyntaxError unless said otherwise, and leaves the URL as it was.
class QuarnURL {
 public:
  using Kind = URLKind;

  // A name without its quotes, or "..", together with the separator before it: '\', '.', or 0 for
  // the leading component.
  class Component {
   public:
    // The name must not be empty.
    Component(char16_t separator, WideView name);
    // A ".." component.
    Component() : Component(0) {}
    explicit Component(char16_t separator);

    char16_t separator() const { return separator_; }
    // A leading component takes no separator.
    void setSeparator(char16_t separator);

    // A ".." has no name.
    const WideString& name() const;
    void setName(WideView name);

    bool isParent() const { return isParent_; }
    void setParent(bool isParent);

    bool isLeading() const { return isLeading_; }
    // Leading clears the separator; a component that stops leading gets '\'.
    void setLeading(bool isLeading);

    void swap(Component& other) noexcept;

    // Case, separators and leading marks are ignored; ".." sorts before every name.
    bool operator==(const Component& other) const;
    bool operator<(const Component& other) const;

    // u8 flags, the u16 separator if there is one, the name.
    uint32_t serializedSize() const;
    void serialize(uint8_t*& cursor, const uint8_t* end) const;
    void deserialize(const uint8_t*& cursor, const uint8_t* end);

   private:
    WideString name_;
    char16_t separator_;
    bool isParent_;
    bool isLeading_;
  };

  // Whether the text is a URL or the beginning of one, such as \\machine.
  static bool isValidPath(WideView text);
  static bool isValidName(WideView name);
  static bool isValidProcessName(WideView name);
  // Not empty, no apostrophe first, and no control character, '\' or '/'.
  static bool isValidComponentName(WideView name);

  // Doubles every apostrophe; withApostrophes also surrounds the name with them.
  static WideString quoteName(WideView name, bool withApostrophes);
  static WideString quoteNameIfNeeded(WideView name, bool withApostrophes);
  static WideString unquoteName(WideView text);
  static WideString unquoteNameIfQuoted(WideView text);

  QuarnURL() = default;
  explicit QuarnURL(WideView text);
  QuarnURL(const Component* first, const Component* last, Kind kind);
  // The part of the URL before one of its own positions.
  QuarnURL(const QuarnURL& url, const Component* position);
  template <URLOrText<QuarnURL> Base, URLOrText<QuarnURL> Relative>
  QuarnURL(const Base& base, const Relative& relative) : QuarnURL(base) {
    appendRelative(QuarnURL(relative), u'\\');
  }

  // Takes the text's kind, and appends its components to those already there.
  void parse(WideView text);

  Kind kind() const { return kind_; }
  // Throws InvalidArgument for 0.
  void setKind(Kind kind);

  uint32_t size() const { return components_.size(); }
  bool empty() const { return components_.empty(); }
  const Component* begin() const { return components_.begin(); }
  const Component* end() const { return components_.end(); }
  Component* begin() { return components_.begin(); }
  Component* end() { return components_.end(); }
  // Throws OutOfRange.
  const Component& operator[](uint32_t index) const { return components_.at(index); }

  // The first component that follows this separator, or end().
  const Component* findSeparator(char16_t separator) const;
  Component* findSeparator(char16_t separator);

  // Whether isValidComponentName accepts every name but the machine's.
  bool hasValidComponentNames() const;

  // Refuses "..", and a component without a separator unless it is the first.
  void appendComponent(const Component& component);
  // Only a Relative URL takes a "..".
  void prependComponent(const Component& component);
  // Each ".." of the relative URL removes a name while there is one. The separator joins the two.
  void appendRelative(const QuarnURL& relative, char16_t separator = u'\\');
  void removeLast();
  void swap(QuarnURL& other) noexcept;

  // The canonical text, which quotes exactly the names that need it.
  void toString(WideString& result) const { result = getString(); }
  WideString getString() const;

  // Equality takes in the kind; the order is that of the components alone.
  bool operator==(const QuarnURL& other) const;
  bool operator<(const QuarnURL& other) const;

  // u8 version, u32 kind, u32 count, the components.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  static void checkSeparator(char16_t separator, ThrowSite site);
  bool isMachine(const Component& component) const;
  // Appends any component, as the leading one if it is the first.
  void push(const Component& component);
  // Goes up one level for a ".."; false when the ".." has to stay in the URL.
  bool absorbParent();

  Vector<Component> components_;
  Kind kind_ = Kind::Relative;
};

}  // namespace kq::vel
