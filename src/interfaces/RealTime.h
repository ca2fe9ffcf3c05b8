#pragma once

#include <cstdint>

#include "interfaces/Export.h"
#include "interfaces/NetworkResults.h"
#include "interfaces/Unknown.h"
#include "kq/vel/AbsTime.h"

// HXREALT: items, each a live connection to one variable. Any thread may call anything here, also
// from within a notification. Nothing throws, and only `flush` waits for the network.

class VarData;

namespace kq {

// Which parts of a value a read or a notice carries.
struct Present {
  enum Flag : uint32_t { Value = 0x1, Quality = 0x2, Timestamp = 0x4, ServerError = 0x8 };
};

// The states that have a meaning; any other counts as connecting.
struct ItemState {
  enum State : uint32_t {
    Refused = 5,
    Closed = 15,
    Connecting = 16,
    Connected = 17,
    Failed = 18,
    Aborted = 32,
  };
};

// What an item is to do.
struct ItemRequest {
  enum Field : uint32_t {
    Access = 0x1,
    Subscription = 0xC,  // Two words that are always 0.
    BufferSize = 0x10,
  };
  enum AccessBit : uint16_t {
    Deliver = 0x7,
    Write = 0x8,
    WriteCompletion = 0x10,
    SystemItem = 0x20,
    BufferedRead = 0x40,
  };

  uint32_t mask = 0;  // The fields that count.
  uint16_t access = 0;
  uint16_t reserved1 = 0;
  uint32_t reserved2[2] = {};
  uint32_t bufferSize = 0;  // In values: of the write buffer if it writes, else of the read buffer.
  uint32_t reserved3[2] = {};
};
static_assert(sizeof(ItemRequest) == 28);

enum class ItemBuffer : uint32_t { Read = 0, Write = 1 };

struct BufferStatus {
  uint32_t held = 0;
  uint32_t capacity = 0;
};

// Notifications come one at a time on the layer's thread, never within a call into the layer and
// under none of its locks. `context` is the one given to `createItem`; the first notification may
// come before that call has returned.
class IQuarnRealTimeReceiver : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x090FF7B4, 0xFFA4, 0x11D0, {0xAA, 0x93, 0x00, 0xA0, 0x24, 0x9E, 0xA9, 0x9A}};

  virtual void OnNotify(void* context) = 0;
  virtual void OnItemAcknowledged(void* context, uint64_t) = 0;
  // A failure comes after the data notice with its quality.
  virtual void OnItemStateChanged(void* context, uint32_t state, HResult result, uint32_t) = 0;
};

class IQuarnRealTimeReceiverSync : public IQuarnRealTimeReceiver {
 public:
  static constexpr vel::Guid kId{
      0xBFE83FA1, 0x721E, 0x4D93, {0x94, 0x9E, 0x04, 0x2D, 0x8D, 0xE7, 0x6B, 0x5C}};

  // Once for each write that an item with WriteCompletion accepted, in the order of its writes.
  virtual void OnWriteComplete(void* context, uint64_t, HResult result) = 0;
};

class IQuarnRealTimeReceiver3 : public IQuarnRealTimeReceiverSync {
 public:
  static constexpr vel::Guid kId{
      0x88510EDE, 0x5384, 0x4A3C, {0x92, 0xB5, 0x73, 0x79, 0x99, 0xFA, 0xF3, 0x2C}};

  // The pointers last for the call. Meanwhile `read` of an item without a buffer gives the same.
  virtual void OnDataUpdate(void* context, uint32_t present, const VarData* value, uint64_t quality,
                            uint32_t serverError, const vel::AbsTime* timestamp) = 0;
};

// The last Release ends the item's notifications, and waits for one that is running on another
// thread: hold no lock then that a notification takes. Writes that it accepted are still sent.
class IQuarnRealTimeItem : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x37338E1E, 0x3D5A, 0x4D08, {0x81, 0xA7, 0x30, 0x0D, 0x28, 0x61, 0x1C, 0x54}};

  // Copies the value and queues it. A write that fails here gets no completion.
  virtual HResult write(const VarData* value) = 0;
  // Both touch only the fields in the request's mask. Switching delivery on always brings a notice
  // with the current value, in its place among the others if delivery was on already.
  virtual HResult setRequest(const ItemRequest* request) = 0;
  virtual HResult getRequest(ItemRequest* request) = 0;
  virtual HResult getState(uint32_t* state, HResult* error, uint32_t*) = 0;
  // kNotFound when the item has no such buffer.
  virtual HResult getBufferStatus(ItemBuffer buffer, BufferStatus* status) = 0;
  // The value of the latest notice or, with a read buffer, its oldest entry. An empty buffer gives
  // kNoNewValue and the entry that was taken last.
  virtual HResult read(uint32_t* present, VarData* value, uint64_t* quality, uint32_t* serverError,
                       vel::AbsTime* timestamp, uint32_t*) = 0;
};

// Of an item whose writes may have their answers gathered. The library asks an item for it, and
// writes with IQuarnRealTimeItem::write where it is missing.
class IQuarnRealTimeUnawaitedWrite : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x6D2F4B1A, 0x93C7, 0x4E58, {0xA1, 0x0B, 0x5E, 0x77, 0xC2, 0x3D, 0x90, 0x4F}};

  // As IQuarnRealTimeItem::write, for a write whose completion nobody waits for: the engine may
  // gather its answer with others' for a few milliseconds, so its completion comes that much later.
  virtual HResult writeUnawaited(const VarData* value) = 0;
};

class IQuarnRealTime : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x5630A0DB, 0xA6AB, 0x4339, {0xBA, 0x0E, 0x10, 0x2C, 0x29, 0xFB, 0xF3, 0x65}};

  static constexpr uint32_t kNoWait = 0;
  static constexpr uint32_t kForever = 0xFFFFFFFF;

  // Starts connecting to \\machine\process\path, and keeps at it until the item is released.
  virtual HResult createItem(const char16_t* url, void* context, const ItemRequest* request,
                             IUnknown** item) = 0;
  // Sends what is queued and waits until the engines have taken every write accepted so far. Gives
  // kTimedOut, or the failure of a write that was lost and that no flush has reported yet. With
  // kNoWait it only sends, and always succeeds.
  virtual HResult flush(uint32_t milliseconds) = 0;
};

}  // namespace kq

// The object that answers IQuarnRealTime, with one reference; it holds one on `receiver`, which
// must answer IQuarnRealTimeReceiver3. The socket service must be started.
HOSKEL_EXPORT bool NewQuarnRealTime(uint32_t reserved, kq::IUnknown* receiver,
                                    kq::IUnknown** object);
