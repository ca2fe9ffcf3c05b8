#pragma once

#include <optional>

#include "interfaces/Qcs.h"

namespace kq::test {

// A real object as a database without the optional interfaces would show it.
class PlainObject final : public ComObject<IqcsObject> {
 public:
  explicit PlainObject(IqcsObject* real) : real_(real) {}

  // When set, these stand in for the real ones.
  std::optional<vel::Guid> classId;
  ComPtr<IqcsBlob> blobs;

  HResult GetID(vel::Guid* id) override { return real_->GetID(id); }
  HResult SetI32(uint32_t property, int32_t value) override {
    return real_->SetI32(property, value);
  }
  HResult SetU32(uint32_t property, uint32_t value) override {
    return real_->SetU32(property, value);
  }
  HResult SetF64(uint32_t property, double value) override {
    return real_->SetF64(property, value);
  }
  HResult SetString(uint32_t property, const char16_t* text) override {
    return real_->SetString(property, text);
  }
  HResult SetReference(uint32_t property, IqcsObject* objectOrNull) override {
    return real_->SetReference(property, objectOrNull);
  }
  HResult SetStringArray(uint32_t property, uint32_t count, const char16_t* const* texts) override {
    return real_->SetStringArray(property, count, texts);
  }
  HResult SetReferenceArray(uint32_t property, uint32_t count,
                            IqcsObject* const* objects) override {
    return real_->SetReferenceArray(property, count, objects);
  }
  HResult GetI32(uint32_t property, int32_t* value) override {
    return real_->GetI32(property, value);
  }
  HResult GetU32(uint32_t property, uint32_t* value) override {
    return real_->GetU32(property, value);
  }
  HResult GetF64(uint32_t property, double* value) override {
    return real_->GetF64(property, value);
  }
  HResult GetGuid(uint32_t property, vel::Guid* value) override {
    if (!classId) return real_->GetGuid(property, value);
    *value = *classId;
    return hresult::kOk;
  }
  HResult GetString(uint32_t property, char16_t** text) override {
    return real_->GetString(property, text);
  }
  HResult GetBlob(uint32_t property, IqcsBlob** blob) override {
    if (!blobs) return real_->GetBlob(property, blob);
    *blob = ComPtr<IqcsBlob>(blobs).detach();
    return hresult::kOk;
  }
  HResult GetReference(uint32_t property, IqcsObject** objectOrNull) override {
    return real_->GetReference(property, objectOrNull);
  }
  HResult GetStringArray(uint32_t property, uint32_t capacity, char16_t** texts,
                         uint32_t* count) override {
    return real_->GetStringArray(property, capacity, texts, count);
  }
  HResult GetReferenceArray(uint32_t property, uint32_t capacity, IqcsObject** objects,
                            uint32_t* count) override {
    return real_->GetReferenceArray(property, capacity, objects, count);
  }
  HResult GetStorage(IqcsStorage** storage) override { return real_->GetStorage(storage); }

 private:
  ComPtr<IqcsObject> real_;
};

}  // namespace kq::test
