#include "kq/dorvik/config/qcs/QcsRegistry.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "interfaces/QcsLibraries.h"
#include "kq/vel/osdep/CodePage.h"
#include "platform/Errors.h"
#include "platform/Registry.h"

namespace kq::dorvik::config::qcs {
namespace {

using Key = std::unique_ptr<platform::KeyObject, decltype(&platform::CloseKey)>;

struct ValueForm {
  const char16_t* name;
  size_t room;
};

constexpr ValueForm kForms[] = {
    // In the order of QcsValue.
    {u"CurrentQcsPath", QcsRegistry::kPathRoom},
    {u"CurrentQcsVersion", QcsRegistry::kVersionRoom},
    {kQcsFolderValue, QcsRegistry::kPathRoom},
    {u"SelfRegisteredQcsVersion", QcsRegistry::kVersionRoom},
    {u"CurrentPath", QcsRegistry::kPathRoom},
    {u"CurrentVersion", QcsRegistry::kVersionRoom},
    {u"Command", QcsRegistry::kPathRoom},
    {u"SelfRegisteredPath", QcsRegistry::kPathRoom},
    {u"SelfRegisteredVersion", QcsRegistry::kVersionRoom},
    {u"SelfRegisteredCommand", QcsRegistry::kPathRoom},
};

Key Open(uint32_t view) {
  platform::KeyHandle key = nullptr;
  const uint32_t error = platform::OpenKey(platform::RootKey(platform::RegistryRoot::LocalMachine),
                                           kQcsRegistryKey, platform::kKeyQueryValue | view, key);
  return {error == platform::kErrorSuccess ? key : nullptr, platform::CloseKey};
}

// Leaves `text` empty unless the value is a text that fits together with its NUL, which the
// registry need not have stored.
template <class Char>
bool QueryText(const Key& key, const Char* name, std::span<Char> text) {
  std::ranges::fill(text, Char());
  uint32_t type = 0;
  auto size = static_cast<uint32_t>(text.size_bytes());
  const bool found =
      platform::QueryValue(key.get(), name, type, text.data(), size) == platform::kErrorSuccess &&
      (type == platform::kRegString || type == platform::kRegExpandString) && text.back() == Char();
  if (!found) std::ranges::fill(text, Char());
  return found;
}

bool QueryBoth(const Key& key, const ValueForm& form, QcsRegistry::Text& text) {
  return key &&
         QueryText(key, vel::osdep::WideToBytes(form.name).c_str(),
                   std::span<char>(text.narrow.data(), form.room)) &&
         QueryText(key, form.name, std::span<char16_t>(text.wide.data(), form.room));
}

}  // namespace

void QcsRegistry::read() {
  using enum QcsValue;
  texts_ = {};
  const Key key64 = Open(platform::kKeyView64);
  if (!key64) return;
  const Key key32 = Open(platform::kKeyView32);

  const auto query = [&](QcsValue value) {
    const ValueForm& form = kForms[static_cast<size_t>(value)];
    return QueryBoth(key64, form, at(value)) || QueryBoth(key32, form, at(value));
  };

  if (query(CurrentQcsPath)) query(CurrentQcsVersion);
  if (query(SelfRegisteredQcsPath)) {
    query(SelfRegisteredQcsVersion);
  } else {
    at(SelfRegisteredQcsPath) = at(CurrentQcsPath);
    at(SelfRegisteredQcsVersion) = at(CurrentQcsVersion);
  }

  if (query(CurrentPath)) {
    query(CurrentVersion);
    query(Command);
  }
  if (query(SelfRegisteredPath)) {
    query(SelfRegisteredVersion);
    query(SelfRegisteredCommand);
  } else {
    at(SelfRegisteredPath) = at(CurrentPath);
    at(SelfRegisteredCommand) = at(Command);
    at(SelfRegisteredVersion) = at(CurrentVersion);
  }

  constexpr std::pair<QcsValue, QcsValue> kCounterparts[] = {
      {CurrentQcsPath, CurrentPath},
      {CurrentQcsVersion, CurrentVersion},
      {SelfRegisteredQcsPath, SelfRegisteredPath},
      {SelfRegisteredQcsVersion, SelfRegisteredVersion},
  };
  for (const auto& [own, general] : kCounterparts)
    if (at(own).wide.front() == u'\0') at(own) = at(general);
}

}  // namespace kq::dorvik::config::qcs
