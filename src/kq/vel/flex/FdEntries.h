#pragma once

#include <cstdint>
#include <optional>

#include "kq/vel/flex/FdAccess.h"

// Walking and searching the entries of a type descriptor (docs/flexdata.md). A walk that would
// leave [p, end), or meets an entry of an undefined kind, throws SyntaxError. A search that finds
// nothing returns null.
namespace kq::vel::fd {

// The code and the u16 count that open the entry of an array or a cluster.
constexpr uint32_t kCompoundHeaderSize = kCodeSize + sizeof(uint16_t);
// The code and the u32 length that open a long entry.
constexpr uint32_t kLongHeaderSize = kCodeSize + kLengthSize;
// An element of a plain type within such an entry: its u32 length and its code.
constexpr uint32_t kPlainElementSize = kLengthSize + kCodeSize;
constexpr uint32_t kFixedPointEntrySize = 10;

// The length that the entry states, whether or not it fits before `end`; 0 for an undefined kind.
uint32_t EntryLength(const uint8_t* p, const uint8_t* end);
// How far the end of the entry at `p` lies from `base`.
uint32_t EntryEndOffset(const uint8_t* base, const uint8_t* p, const uint8_t* end);
const uint8_t* NextEntry(const uint8_t* p, const uint8_t* end);
FdTypeCode NextEntryCode(const uint8_t* p, const uint8_t* end);

// The type entry of the descriptor at `p`.
const uint8_t* SkipLeadingEntries(const uint8_t* p, const uint8_t* end);
// The type entry of a buffer, or of the element whose u32 length lies at `bufferBegin`.
const uint8_t* TypeEntry(const uint8_t* bufferBegin, const uint8_t* end);

// Steps over a part that begins with a u32 length that counts itself.
const uint8_t* SkipLengthPrefixed(const uint8_t* p, const uint8_t* end);
// From the entry of a cluster (or an array, with 0) to the u32 length of element `count`.
const uint8_t* SkipClusterElements(const uint8_t* p, uint32_t count, const uint8_t* end);

// The first long entry of that type among the leading entries from `p` on, and its u32 length.
const uint8_t* FindEntry(const uint8_t* p, FdTypeCode type, const uint8_t* end);
const uint8_t* EntryBody(const uint8_t* p, FdTypeCode type, const uint8_t* end);

// The same for the attribute of exactly that name.
const uint8_t* FindNamedAttribute(const uint8_t* p, const AnsiString& name, const uint8_t* end);
const uint8_t* NamedAttributeBody(const uint8_t* p, const AnsiString& name, const uint8_t* end);

// The name that an AttributeName entry holds; none when it isn't a String.
std::optional<ByteView> ReadName(const uint8_t* nameEntry, const uint8_t* end);
// The name of the leading entry at `p`; none when that isn't an attribute with a name.
std::optional<ByteView> AttributeName(const uint8_t* p, const uint8_t* end);

}  // namespace kq::vel::fd
