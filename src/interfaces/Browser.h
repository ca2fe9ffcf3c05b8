#pragma once

#include <cstddef>
#include <cstdint>

#include "interfaces/Export.h"
#include "interfaces/NetworkResults.h"
#include "interfaces/Unknown.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"

// HXBROW: listings of machines, processes, folders and variables. Nothing here throws.
namespace kq {

// The kinds that our engine has. Other browser libraries know more, up to 17.
struct BrowseKind {
  enum Kind : uint16_t { Machine = 1, Process = 2, Folder = 4, Variable = 7 };
};

// One entry of a listing. The caller zeroes it, and frees what its pointers hold afterwards.
struct BrowseItem {
  enum Field : uint32_t {
    Name = 0x1,
    Flags = 0x8,
    ValueType = 0x20,
    Kind = 0x80,
    NumberFormat = 0x2000,
    Value = 0x4000,
  };
  static constexpr uint16_t kLeafFlag = 0x1;

  uint32_t mask;   // The fields that were filled.
  char16_t* name;  // A COM string.
  uint8_t unused1[12];
  uint16_t flags;
  uint16_t kind;
  char16_t* furtherText;  // A COM string that has no bit in the mask, or null.
  uint16_t valueType;
  uint8_t unused2[38];
  uint16_t numberFormat;
  uint32_t valueLength;
  uint8_t* value;  // A framed VarData in the compact form, in task memory.
};
static_assert(sizeof(BrowseItem) == 96 && offsetof(BrowseItem, flags) == 28 &&
              offsetof(BrowseItem, valueType) == 40 && offsetof(BrowseItem, numberFormat) == 80);

class IQuarnBrowserReceiver : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xFC915098, 0xFF74, 0x11D0, {0x8D, 0xA6, 0x00, 0x00, 0xC0, 0xFB, 0x83, 0xD0}};

  virtual HResult OnBrowseNotify() = 0;
};

// Used by one thread at a time.
class IQuarnBrowser : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x3E9A71C5, 0x58B2, 0x4D0E, {0xA6, 0x14, 0x7F, 0x0C, 0x92, 0x3B, 0xE8, 0x51}};

  // Lists \\, \\machine or a process or folder below it. Returns when the listing is there, or
  // fails within a bounded time.
  virtual HResult browse(const char16_t* path) = 0;
  // Goes back to the listing's first item.
  virtual HResult rewind() = 0;
  // Fills those of the `fields` that the next item has; kFail when none is left.
  virtual HResult nextItem(uint32_t fields, BrowseItem* item) = 0;
};

}  // namespace kq

// A browser on a session from NewQuarnSession, with one reference.
HOSKEL_EXPORT bool NewQuarnBrowser(kq::IUnknown* session, kq::IQuarnBrowserReceiver* receiver,
                                   kq::IQuarnBrowser** browser);

// The machines that a listing of \\ shows beside this one.
HOSKEL_EXPORT bool KTP_RegisterBrowserMachine(const char16_t* machine);
HOSKEL_EXPORT bool KTP_UnregisterBrowserMachine(const char16_t* machine);
// Fills the empty `machines`. False when the list can't be read, std::bad_alloc when memory runs
// out.
HOSKEL_EXPORT bool KTP_GetBrowserMachines(kq::vel::Vector<kq::vel::WideString>* machines);
