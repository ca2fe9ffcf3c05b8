/*
 * Tells by its text whether a host is an address pattern, a domain pattern, a host name or an IPv4
 * address. The tests can overlap: a bare "*" is both an address pattern and a domain pattern.
 */
#include "security/HostPatterns.h"

#include <algorithm>

#include "kq/vel/StringBase.h"
#include "kq/vel/URLLexer.h"
#include "platform/Hosts.h"

namespace kq::security {
namespace {

constexpr int kMaxPatternGroups = 3;
constexpr size_t kMaxGroupDigits = 3;
constexpr int kMaxGroupValue = 255;

bool IsAddressGroup(vel::WideView digits) {
  // With three digits at most, the value stays within 999 and cannot overflow; 256 fails only in
  // the last comparison.
  if (digits.empty() || digits.size() > kMaxGroupDigits) return false;
  int value = 0;
  for (const char16_t digit : digits) {
    if (digit < u'0' || digit > u'9') return false;
    value = value * 10 + (digit - u'0');
  }
  return value <= kMaxGroupValue;
}

}  // namespace

bool IsAddressPattern(vel::WideView host) {
  // Each pass strips one group: 10.1.* becomes 1.* and then *, which ends the loop. From 1.2.3.4.*
  // the rest, 4.*, meets the limit of three groups and fails.
  for (int groups = 0; host != u"*"; ++groups) {
    const size_t dot = host.find(u'.');
    if (groups == kMaxPatternGroups || dot == vel::WideView::npos) return false;
    if (!IsAddressGroup(host.substr(0, dot))) return false;
    host.remove_prefix(dot + 1);
  }
  return true;
}

bool IsDomainPattern(vel::WideView host) {
  if (!host.starts_with(u"*.")) return host == u"*";
  const vel::WideView domain = host.substr(2);
  return IsHostName(domain) && !HasWildcard(domain);
}

bool IsHostName(vel::WideView host) {
  // The test for empty comes first because front() and back() need a character.
  return !host.empty() && host.front() != u'.' && host.back() != u'.' &&
         host.find(u"..") == vel::WideView::npos &&
         std::all_of(host.begin(), host.end(),
                     [](char16_t unit) { return unit == u'.' || vel::IsHostNameChar(unit); });
}

bool IsIPAddress(vel::WideView host) {
  const uint32_t address = platform::ParseAddress(vel::AnsiString(host).c_str());
  return address != 0 && address != platform::kNoAddress;
}

bool HasWildcard(vel::WideView host) { return host.find(u'*') != vel::WideView::npos; }

}  // namespace kq::security
