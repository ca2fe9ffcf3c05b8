#include "kq/dorvik/config/qcs/Properties.h"

#include <memory>
#include <vector>

#include "kq/dorvik/config/qcs/QcsLoader.h"
#include "kq/vel/AutoBuffer.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::dorvik::config::qcs {
namespace {

constexpr bool kFullForm = false;

struct TextDeleter {
  void operator()(char16_t* text) const noexcept { QcsLoader::instance().free(text); }
};

using DatabaseText = std::unique_ptr<char16_t, TextDeleter>;

template <typename T>
T Get(const Object& object, HResult (IqcsObject::*getter)(uint32_t, T*), const char* method,
      uint32_t id) {
  T value{};
  ThrowIfFailed((object.require().*getter)(id, &value), object.require(), method);
  return value;
}

template <typename T>
void Set(Object& object, HResult (IqcsObject::*setter)(uint32_t, T), const char* method,
         uint32_t id, T value) {
  ThrowIfFailed((object.require().*setter)(id, value), object.require(), method);
}

ComPtr<IqcsBlob> GetBlob(const Object& object, uint32_t id) {
  return ComPtr<IqcsBlob>::adopt(Get(object, &IqcsObject::GetBlob, "IqcsObject::GetBlob", id));
}

std::vector<uint8_t> ReadBlob(const Object& object, uint32_t id) {
  const ComPtr<IqcsBlob> blob = GetBlob(object, id);
  uint32_t size = 0;
  ThrowIfFailed(blob->GetBytes(0, nullptr, &size), *blob, "IqcsBlob::GetBytes");
  std::vector<uint8_t> bytes(size);
  if (size != 0)
    ThrowIfFailed(blob->GetBytes(size, bytes.data(), &size), *blob, "IqcsBlob::GetBytes");
  bytes.resize(size);
  return bytes;
}

void WriteBlob(Object& object, uint32_t id, vel::ByteView bytes) {
  const ComPtr<IqcsBlob> blob = GetBlob(object, id);
  ThrowIfFailed(blob->SetBytes(bytes.size(), bytes.data()), *blob, "IqcsBlob::SetBytes");
}

template <typename Record>
void WriteRecord(Object& object, uint32_t id, const Record& record) {
  std::vector<uint8_t> bytes(record.serializedSize());
  uint8_t* cursor = bytes.data();
  record.serialize(cursor, cursor + bytes.size());
  WriteBlob(object, id, {bytes});
}

}  // namespace

int32_t GetI32(const Object& object, uint32_t id) {
  return Get(object, &IqcsObject::GetI32, "IqcsObject::GetI32", id);
}

void SetI32(Object& object, uint32_t id, int32_t value) {
  Set(object, &IqcsObject::SetI32, "IqcsObject::SetI32", id, value);
}

uint32_t GetU32(const Object& object, uint32_t id) {
  return Get(object, &IqcsObject::GetU32, "IqcsObject::GetU32", id);
}

void SetU32(Object& object, uint32_t id, uint32_t value) {
  Set(object, &IqcsObject::SetU32, "IqcsObject::SetU32", id, value);
}

double GetF64(const Object& object, uint32_t id) {
  return Get(object, &IqcsObject::GetF64, "IqcsObject::GetF64", id);
}

void SetF64(Object& object, uint32_t id, double value) {
  Set(object, &IqcsObject::SetF64, "IqcsObject::SetF64", id, value);
}

bool GetBoolean(const Object& object, uint32_t id) { return GetI32(object, id) == 1; }

void SetBoolean(Object& object, uint32_t id, bool value) { SetI32(object, id, value ? 1 : 0); }

vel::WideString GetString(const Object& object, uint32_t id) {
  const DatabaseText text(Get(object, &IqcsObject::GetString, "IqcsObject::GetString", id));
  return text.get();
}

void SetString(Object& object, uint32_t id, const vel::WideString& text) {
  Set(object, &IqcsObject::SetString, "IqcsObject::SetString", id, text.c_str());
}

void GetStringArray(const Object& object, uint32_t id, vel::Vector<vel::WideString>& texts) {
  constexpr char kMethod[] = "IqcsObject::GetStringArray";
  IqcsObject& stored = object.require();
  uint32_t count = 0;
  ThrowIfFailed(stored.GetStringArray(id, 0, nullptr, &count), stored, kMethod);
  if (count == 0) return;

  // All room is made beforehand, so that nothing can fail before each text has its owner.
  std::vector<char16_t*> received(count);
  std::vector<DatabaseText> owned(count);
  ThrowIfFailed(stored.GetStringArray(id, count, received.data(), &count), stored, kMethod);
  for (uint32_t i = 0; i < count; ++i) owned[i].reset(received[i]);

  texts.reserve(count);
  for (uint32_t i = 0; i < count; ++i) texts.emplace_back(owned[i].get());
}

void SetStringArray(Object& object, uint32_t id, const vel::Vector<vel::WideString>& texts) {
  std::vector<const char16_t*> pointers;
  pointers.reserve(texts.size());
  for (const vel::WideString& text : texts) pointers.push_back(text.c_str());
  ThrowIfFailed(object.require().SetStringArray(id, texts.size(), pointers.data()),
                object.require(), "IqcsObject::SetStringArray");
}

security::ACL GetACL(const Object& object, uint32_t id) {
  const std::vector<uint8_t> bytes = ReadBlob(object, id);
  if (bytes.empty()) return {};
  const uint8_t* cursor = bytes.data();
  return {cursor, cursor + bytes.size()};
}

void SetACL(Object& object, uint32_t id, const security::ACL& acl) { WriteRecord(object, id, acl); }

VarData GetVarData(const Object& object, uint32_t id) {
  const std::vector<uint8_t> bytes = ReadBlob(object, id);
  if (bytes.empty()) return {};
  uint32_t consumed = 0;
  return VarData::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), consumed, kFullForm);
}

void SetVarData(Object& object, uint32_t id, const VarData& value) {
  vel::AutoBuffer buffer;
  if (!value.appendTo(buffer, kFullForm))
    throw WithLocation(QCSException("The value is too large to store", hresult::kInvalidArgument));
  WriteBlob(object, id, buffer.view());
}

vel::RefPtr<ICredentials> GetCredentials(const Object& object, uint32_t id,
                                         const CredentialsFactory& factory) {
  const std::vector<uint8_t> bytes = ReadBlob(object, id);
  vel::RefPtr<ICredentialsCreator> creator = factory.creator;
  if (creator && bytes.empty()) {
    creator.reset();
    factory.creator->defaultCreator(creator, 0);
  }

  vel::RefPtr<ICredentials> credentials;
  if (creator) creator->createCredentials(credentials);
  if (!credentials) throw WithLocation(vel::InvalidArgument2("The factory gave no credentials."));
  const uint8_t* cursor = bytes.data();
  if (!bytes.empty()) credentials->deserialize(cursor, cursor + bytes.size());
  return credentials;
}

void SetCredentials(Object& object, uint32_t id, const ICredentials& credentials) {
  WriteRecord(object, id, credentials);
}

void CopyBlobData(const Object& source, Object& target, uint32_t id) {
  const std::vector<uint8_t> bytes = ReadBlob(source, id);
  if (!bytes.empty()) WriteBlob(target, id, {bytes});
}

}  // namespace kq::dorvik::config::qcs
