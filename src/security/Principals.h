#pragma once

// The users and groups that every user store has.

#include <optional>

#include "kq/vel/Guid.h"

namespace kq::security {

inline constexpr vel::Guid kNullGuid{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// The group to which every token belongs.
inline constexpr vel::Guid kEveryoneGuid{
    0x001AEE60, 0x84B6, 0x11D2, {0xBB, 0x4D, 0x00, 0x00, 0xC0, 0xE5, 0x8B, 0xBE}};

inline constexpr vel::Guid kNobodyGuid{
    0xBF314CE1, 0x453F, 0x11D3, {0xBC, 0xE2, 0x00, 0x00, 0xC0, 0xE5, 0x8B, 0xBE}};

// A name that no process may take.
inline constexpr char16_t kSystemName[] = u"System";

enum class PrincipalKind { User, Group };

struct BuiltInPrincipal {
  const char16_t* name;
  PrincipalKind kind;
  const char16_t* description;
  std::optional<vel::Guid> guid;  // None where each store chooses its own.
};

inline constexpr BuiltInPrincipal kBuiltInPrincipals[] = {
    {u"Everyone", PrincipalKind::Group, u"", kEveryoneGuid},
    {u"Operators", PrincipalKind::Group, u"Members granted general access to the system", {}},
    {u"Guests", PrincipalKind::Group, u"Members have guest access to the system", {}},
    {u"Administrators", PrincipalKind::Group, u"Members can fully administer user accounts", {}},
    {u"(Nobody)", PrincipalKind::User,
     u"Built-in account used when no one is logged on, or user logs off", kNobodyGuid},
    {u"Guest",
     PrincipalKind::User,
     u"Built-in account for granting guest access to the system",
     {}},
    {u"Administrator",
     PrincipalKind::User,
     u"Built-in account for administering user accounts",
     {}},
};

}  // namespace kq::security
