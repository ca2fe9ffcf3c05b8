#pragma once

#include <cstdint>

#include "interfaces/Unknown.h"

// The configuration database: objects of a class, each with an id and typed properties
// (interfaces/QcsSchema.h). Every interface pointer handed out carries a reference for the caller,
// and every text is given back through qcsFree.
//
// Changes need the transaction gate and stay pending until Commit. A thread that doesn't hold the
// gate reads what was last committed. Once the storage itself has failed, as with a full disk, the
// pending changes are lost and every call of the gate's holder fails until it lets go.
//
// An operation that fills an array always gives the full count. With a null array it gives only
// that; with too small a capacity it fails.
namespace kq {

namespace hresult {

constexpr HResult kNoConfigurationInterface = MakeHResult(0x80040313);
constexpr HResult kDatabaseReadOnly = MakeHResult(0x80070013);
constexpr HResult kDatabaseFull = MakeHResult(0x80070070);
constexpr HResult kArrayTooSmall = MakeHResult(0x8007007A);
constexpr HResult kDatabaseBusy = MakeHResult(0x800700AA);
constexpr HResult kGateNotHeld = MakeHResult(0x80070120);
constexpr HResult kDatabaseIoFailure = MakeHResult(0x8007045D);
constexpr HResult kNoSuchObject = MakeHResult(0x80070490);
constexpr HResult kDatabaseTooNew = MakeHResult(0x8007051A);
constexpr HResult kDatabaseDamaged = MakeHResult(0x80070570);

}  // namespace hresult

class IqcsStorage;

class IqcsBlob : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x1E1D57D1, 0x2B2D, 0x11D3, {0x80, 0x01, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02}};

  virtual HResult SetBytes(uint32_t size, const uint8_t* bytes) = 0;
  virtual HResult GetBytes(uint32_t capacity, uint8_t* bytes, uint32_t* size) = 0;
};

// A property that was never written reads as empty, zero or null.
class IqcsObject : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xF43DF302, 0xFF3D, 0x11D2, {0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02}};

  virtual HResult GetID(vel::Guid* id) = 0;
  virtual HResult SetI32(uint32_t property, int32_t value) = 0;
  virtual HResult SetU32(uint32_t property, uint32_t value) = 0;
  virtual HResult SetF64(uint32_t property, double value) = 0;
  virtual HResult SetString(uint32_t property, const char16_t* text) = 0;
  virtual HResult SetReference(uint32_t property, IqcsObject* objectOrNull) = 0;
  virtual HResult SetStringArray(uint32_t property, uint32_t count,
                                 const char16_t* const* texts) = 0;
  virtual HResult SetReferenceArray(uint32_t property, uint32_t count,
                                    IqcsObject* const* objects) = 0;
  virtual HResult GetI32(uint32_t property, int32_t* value) = 0;
  virtual HResult GetU32(uint32_t property, uint32_t* value) = 0;
  virtual HResult GetF64(uint32_t property, double* value) = 0;
  virtual HResult GetGuid(uint32_t property, vel::Guid* value) = 0;
  virtual HResult GetString(uint32_t property, char16_t** text) = 0;
  virtual HResult GetBlob(uint32_t property, IqcsBlob** blob) = 0;
  virtual HResult GetReference(uint32_t property, IqcsObject** objectOrNull) = 0;
  virtual HResult GetStringArray(uint32_t property, uint32_t capacity, char16_t** texts,
                                 uint32_t* count) = 0;
  virtual HResult GetReferenceArray(uint32_t property, uint32_t capacity, IqcsObject** objects,
                                    uint32_t* count) = 0;
  virtual HResult GetStorage(IqcsStorage** storage) = 0;
};

// Optional, on an object.
class IqcsFastObject : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x9524E331, 0x1E94, 0x48F9, {0x9F, 0xD5, 0x53, 0xED, 0x34, 0x71, 0x9F, 0x00}};

  // The elements of that class or of one derived from it.
  virtual HResult GetReferenceArray(uint32_t property, uint32_t capacity,
                                    const vel::Guid& elementClass, IqcsObject** objects,
                                    uint32_t* count) = 0;
};

// Optional, on an object: single elements of a reference array, at a cost that doesn't grow in
// proportion to its length.
class IqcsIndexedObject : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x7C0E52A9, 0x64D3, 0x4B1F, {0xA2, 0xC8, 0x39, 0xE6, 0xD1, 0x5B, 0x8F, 0x47}};

  // The first element whose name equals `name` as strings compare, ignoring case; else null.
  virtual HResult FindElement(uint32_t property, const char16_t* name,
                              IqcsObject** objectOrNull) = 0;
  virtual HResult AppendElement(uint32_t property, IqcsObject* object) = 0;

  // Takes out the object's first occurrence, if there is one.
  virtual HResult RemoveElement(uint32_t property, IqcsObject* object) = 0;
};

class IqcsEnumID : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xF43DF307, 0xFF3D, 0x11D2, {0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02}};

  // Gives kFalse when fewer than `wanted` were left.
  virtual HResult Next(uint32_t wanted, vel::Guid* ids, uint32_t* fetched) = 0;
};

class IqcsStorage : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xF43DF304, 0xFF3D, 0x11D2, {0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02}};

  virtual HResult CreateObjectQuery(const vel::Guid& classId, int32_t withDerivedClasses,
                                    uint32_t reserved, IUnknown** query) = 0;

  // The gate stays held. `report`, here and below, may come back null.
  virtual HResult Commit(uint32_t reserved, IUnknown** report) = 0;

  virtual HResult CreateInstance(const vel::Guid& classId, int32_t persistent,
                                 IqcsObject** object) = 0;

  // Also clears every reference to the object.
  virtual HResult RemoveObject(const vel::Guid& id, IUnknown** report) = 0;

  virtual HResult GetObject(const vel::Guid& id, IqcsObject** object) = 0;
  virtual HResult EnumObjects(IUnknown* queryOrNull, IqcsEnumID** ids) = 0;
};

// The transaction gate, on a storage. It belongs to one thread of one process at a time, is
// re-entrant for that thread, and is freed when the thread dies.
class IqcsSynchronizedConfiguration : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xD6DE0D39, 0x16A8, 0x47DA, {0x84, 0x8C, 0xDD, 0x2D, 0xDA, 0x76, 0xD8, 0x23}};

  // Takes the gate if it can be had without waiting.
  virtual HResult CanClientTransact(int32_t* granted) = 0;

  // Once for each grant. The outermost call discards whatever was not committed.
  virtual HResult ClientTransactionComplete() = 0;
};

// Optional, on a storage. Those who poll the gate can starve; those who wait here take turns.
class IqcsTransactionQueue : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xB25F8D16, 0x0A7E, 0x4C93, {0x8E, 0x41, 0xD7, 0xA3, 0x60, 0x6C, 0x2B, 0x95}};

  virtual HResult WaitToTransact(uint32_t milliseconds, int32_t* granted) = 0;
};

// Optional, on a storage.
class IqcsChangeMonitor : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x4E91C7B3, 0xD858, 0x47A0, {0xB3, 0x6D, 0x1F, 0x02, 0xA9, 0xE4, 0x7C, 0x68}};

  // A number that differs from the previous one if anyone has committed a change in between. It
  // neither needs the gate nor waits for it.
  virtual HResult GetChangeStamp(uint64_t* stamp) = 0;
};

// Optional, on a storage.
class IqcsFileCheck : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x29A015B6, 0xB524, 0x4458, {0xBE, 0x75, 0xF8, 0x50, 0x56, 0xFE, 0x62, 0xAB}};

  // Reads the whole file, also what no operation has needed yet, and fails with kDatabaseDamaged
  // where its structure is broken. It takes time in proportion to the size of the file, and
  // neither needs the gate nor waits for it.
  virtual HResult CheckFile() = 0;
};

// On a storage.
class IqcsConfiguration3 : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x764991A6, 0xC499, 0x4885, {0x9F, 0x68, 0x8C, 0xCB, 0x37, 0xB2, 0x02, 0xF2}};

  virtual HResult GetConfigurationId(vel::Guid* id) = 0;
};

}  // namespace kq
