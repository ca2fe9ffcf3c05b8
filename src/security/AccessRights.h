#pragma once

#include <compare>
#include <cstdint>

namespace kq::security {

enum class AccessState : uint32_t { Granted = 0, Denied = 1, Unspecified = 2 };

// Up to 32 rights, a bit each, every one of which is granted, denied or unspecified.
class AccessRights {
 public:
  static constexpr uint32_t kAllRights = 0xFFFFFFFF;
  static constexpr uint32_t kDefaultRights = 0x3;

  static AccessRights unspecified() { return {0, 0}; }
  static AccessRights allGranted() { return {kAllRights, 0}; }
  static AccessRights allDenied() { return {0, kAllRights}; }

  // Grants kDefaultRights.
  AccessRights() = default;
  AccessRights(uint32_t granted, uint32_t denied) : granted_(granted), denied_(denied) {}
  // A mask that the record lacks is 0.
  AccessRights(const uint8_t*& cursor, const uint8_t* end);
  AccessRights(const AccessRights&) = default;
  AccessRights& operator=(const AccessRights&) = default;
  virtual ~AccessRights() = default;

  uint32_t granted() const { return granted_; }
  uint32_t denied() const { return denied_; }

  // Granted when any right of the mask is, else Denied when any is.
  AccessState getState(uint32_t mask) const;
  void setState(uint32_t mask, AccessState state);

  // A denial from either side wins.
  void merge(const AccessRights& other);
  void fillUnspecified(bool grant);

  std::strong_ordering operator<=>(const AccessRights&) const = default;

  // A record (see Record.h) of the granted and the denied mask.
  uint32_t serializedSize() const;
  void serialize(uint8_t*& cursor, const uint8_t* end) const;
  void deserialize(const uint8_t*& cursor, const uint8_t* end);

 private:
  uint32_t granted_ = kDefaultRights;
  uint32_t denied_ = 0;
};

}  // namespace kq::security
