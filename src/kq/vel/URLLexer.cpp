#include "kq/vel/URLLexer.h"

#include <algorithm>

namespace kq::vel {
namespace {

// Each scanner takes what it recognises off the front of the text that it is given.
using Text = std::u16string_view;

constexpr Text kNameStops = u"\\.'\r\n";
constexpr Text kHostNameStops = u"\\.'\r\n/ \t";
constexpr Text kMachinePrefix = u"\\\\";
constexpr Text kBackslash = u"\\";
constexpr Text kDot = u".";
constexpr Text kParent = u"..";
constexpr Text kApostrophe = u"'";

bool Skip(Text& text, Text prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

Text Take(Text& text, size_t count) {
  const Text taken = text.substr(0, count);
  text.remove_prefix(taken.size());
  return taken;
}

bool AtSeparator(Text text) { return !text.empty() && IsURLSeparator(text.front()); }

ScanStatus ScanHost(Text& text, Text& host) {
  if (text.empty()) return ScanStatus::NoMachine;
  if (!IsHostNameChar(text.front())) return ScanStatus::BadMachineStart;
  const auto stop = std::find_if(text.begin(), text.end(),
                                 [](char16_t c) { return c != u'.' && !IsHostNameChar(c); });
  host = Take(text, stop - text.begin());
  return ScanStatus::Complete;
}

ScanStatus ScanQuotedName(Text& text, Text& name) {
  if (!text.starts_with(kApostrophe)) return ScanStatus::NoMatch;
  // A doubled apostrophe reads like one quote that closes and another that opens at once.
  size_t length = 0;
  do {
    const size_t close = text.find(kApostrophe, length + 1);
    if (close == Text::npos) return ScanStatus::UnclosedQuote;
    length = close + 1;
  } while (text.substr(length).starts_with(kApostrophe));
  name = Take(text, length);
  return ScanStatus::Complete;
}

ScanStatus ScanName(Text& text, Text& name) {
  if (const auto status = ScanQuotedName(text, name); status != ScanStatus::NoMatch) return status;
  name = Take(text, text.find_first_of(kNameStops));
  return name.empty() ? ScanStatus::EmptyName : ScanStatus::Complete;
}

// ".." and its backslash.
ScanStatus ScanParent(Text& text) {
  if (!text.starts_with(kDot)) return ScanStatus::NoMatch;
  return Skip(text, u"..\\") ? ScanStatus::Complete : ScanStatus::UnexpectedCharacter;
}

ScanStatus ScanPath(Text& text) {
  if (text.empty()) return ScanStatus::NoPath;
  while (!text.empty()) {
    if (AtSeparator(text)) return ScanStatus::DoubledSeparator;
    Text name;
    if (const auto status = ScanName(text, name); status != ScanStatus::Complete) return status;
    if (!text.empty() && !AtSeparator(text)) return ScanStatus::UnexpectedCharacter;
    Take(text, 1);
  }
  return ScanStatus::Complete;
}

// Everything before the path of an Absolute or MachineRelative URL, after its two backslashes.
ScanStatus ScanMachineAndProcess(Text& text, Text& machine, Text& process) {
  if (text.starts_with(kBackslash)) return ScanStatus::ThirdBackslash;
  if (text.starts_with(kDot)) {
    machine = Take(text, 1);
  } else if (const auto status = ScanHost(text, machine); status != ScanStatus::Complete) {
    return status;
  }
  if (!text.empty() && !Skip(text, kBackslash)) return ScanStatus::BadMachineEnd;

  if (text.empty()) return ScanStatus::NoProcess;
  if (AtSeparator(text)) return ScanStatus::DoubledSeparator;
  if (const auto status = ScanName(text, process); status != ScanStatus::Complete) return status;
  return text.empty() || Skip(text, kBackslash) ? ScanStatus::Complete : ScanStatus::BadProcessEnd;
}

// The path of a Rooted or Relative URL, with the ".." that it may begin with.
ScanStatus ScanClimbingPath(Text& text, bool rooted) {
  ScanStatus status = ScanParent(text);
  while (!rooted && status == ScanStatus::Complete) status = ScanParent(text);
  return status == ScanStatus::UnexpectedCharacter ? status : ScanPath(text);
}

bool ScanComponent(Text& text, Text& component, bool machineFirst) {
  if (machineFirst && Skip(text, kMachinePrefix)) {
    if (!text.starts_with(kDot)) return ScanHost(text, component) == ScanStatus::Complete;
    component = Take(text, 1);
    return true;
  }
  if (!Skip(text, kBackslash) && !text.starts_with(kParent)) Skip(text, kDot);
  if (text.starts_with(kParent)) {
    component = Take(text, kParent.size());
    return text.empty() || text.starts_with(kBackslash);
  }
  if (ScanName(text, component) != ScanStatus::Complete) return false;
  if (text == kDot) component = Text(component.data(), component.size() + 1);
  return true;
}

}  // namespace

ScanStatus ScanURL(const char16_t*& cursor, const char16_t* end, Text& machine, Text& process,
                   Text& path) {
  Text text(cursor, end);
  machine = process = path = {};
  const bool hasMachine = Skip(text, kMachinePrefix);
  const bool rooted = !hasMachine && Skip(text, kBackslash);
  ScanStatus status =
      hasMachine ? ScanMachineAndProcess(text, machine, process) : ScanStatus::Complete;
  if (status == ScanStatus::Complete) {
    const char16_t* pathBegin = text.data();
    status = hasMachine ? ScanPath(text) : ScanClimbingPath(text, rooted);
    path = Text(pathBegin, text.data());
  }
  cursor = text.data();
  return status;
}

ScanStatus ScanHostName(const char16_t*& cursor, const char16_t* end, const char16_t*& hostBegin,
                        const char16_t*& hostEnd) {
  Text text(cursor, end);
  Text host;
  const ScanStatus status = ScanHost(text, host);
  hostBegin = cursor;
  hostEnd = cursor = text.data();
  return status;
}

bool ScanNextComponent(WideView text, const char16_t*& begin, const char16_t*& end,
                       bool machineFirst) {
  Text component;
  if (!ScanComponent(text, component, machineFirst)) return false;
  begin = component.data();
  end = begin + component.size();
  return true;
}

bool IsHostNameChar(char16_t unit) { return kHostNameStops.find(unit) == Text::npos; }

bool NameNeedsQuoting(WideView name) { return name.find_first_of(kNameStops) != Text::npos; }

URLKind URLKindFromText(WideView text) {
  if (!Skip(text, kBackslash)) return URLKind::Relative;
  if (!Skip(text, kBackslash)) return URLKind::Rooted;
  return text.starts_with(kDot) ? URLKind::MachineRelative : URLKind::Absolute;
}

WideString URLKindPrefix(URLKind kind) {
  switch (kind) {
    case URLKind::Absolute:
      return kMachinePrefix;
    case URLKind::MachineRelative:
      return u"\\\\.\\";
    case URLKind::Rooted:
      return kBackslash;
    case URLKind::Relative:
      return {};
  }
  return u"ERROR";
}

}  // namespace kq::vel
