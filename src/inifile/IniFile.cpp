/*
 * Wraps one IniDoc and its path as an object whose calls answer with plain success or failure.
 * Construction reads the file through reload, and the entry calls then work on the document in
 * memory by way of apply, which fills in default names and reduces the status codes to a bool.
 * Only save carries changes back to the file, and another reload replaces the document with a new
 * one.
 */
#include "inifile/IniFile.h"

#include <new>

#include "inifile/IniDoc.h"

namespace kq::vel {
namespace {

// Stand in for empty arguments in apply. Entries already saved under these names would no longer
// be found that way if the names changed.
constexpr char kDefaultSection[] = "Orvanta";
constexpr char kDefaultKey[] = "Default";

}  // namespace

void IniFile::DestroyDocument::operator()(IniDoc* document) const { IniDoc_Destroy(document); }

// Errors and "not found" both become false, so a caller can't tell a missing number from a
// malformed one. An empty section falls back to the constant, not to section_, which callers have
// to pass themselves.
template <typename Operation, typename... Arguments>
bool IniFile::apply(Operation operation, const AnsiString& section, const AnsiString& key,
                    Arguments... arguments) const {
  return operation(document_.get(), section.empty() ? kDefaultSection : section.c_str(),
                   key.empty() ? kDefaultKey : key.c_str(), arguments...) == 1;
}

IniFile::IniFile(const AnsiString& path, const AnsiString& section)
    : section_(section), path_(path) {
  reload();
}

// The new document is in place before the read, so document_ is never null afterwards, and puts
// and save work even when the file is missing. Nothing is merged: the old document is destroyed
// first.
bool IniFile::reload() {
  IniDoc* document = IniDoc_Create(false);
  if (!document) throw std::bad_alloc();
  document_.reset(document);
  loaded_ = IniDoc_ReadFile(document, path_.c_str()) == 0;
  return loaded_;
}

bool IniFile::save() {
  const bool saved = IniDoc_WriteFile(document_.get(), path_.c_str()) == 0;
  // The file now holds this document, even if reading it had failed before. A failed save leaves
  // loaded_ as it was.
  if (saved) loaded_ = true;
  return saved;
}

bool IniFile::hasKey(const AnsiString& section, const AnsiString& key) const {
  return apply(IniDoc_HasItem, section, key);
}

// Running out of memory gives 0 as well.
int32_t IniFile::removeKey(const AnsiString& section, const AnsiString& key) {
  return apply(IniDoc_RemoveItem, section, key) ? 1 : 0;
}

bool IniFile::putString(const AnsiString& section, const AnsiString& key, const AnsiString& value) {
  return apply(IniDoc_PutString, section, key, value.c_str());
}

bool IniFile::putRawString(const AnsiString& section, const AnsiString& key,
                           const AnsiString& value) {
  return apply(IniDoc_PutRawString, section, key, value.c_str());
}

bool IniFile::putBool(const AnsiString& section, const AnsiString& key, bool value) {
  return apply(IniDoc_PutBool, section, key, value);
}

bool IniFile::putInt(const AnsiString& section, const AnsiString& key, int32_t value) {
  return apply(IniDoc_PutInt, section, key, value);
}

bool IniFile::putUInt(const AnsiString& section, const AnsiString& key, uint32_t value) {
  return apply(IniDoc_PutUInt, section, key, value);
}

bool IniFile::putDouble(const AnsiString& section, const AnsiString& key, double value) {
  return apply(IniDoc_PutDouble, section, key, value);
}

bool IniFile::getString(const AnsiString& section, const AnsiString& key, AnsiString& value) const {
  const char* text = nullptr;
  if (!apply(IniDoc_GetString, section, key, &text)) return false;
  // The text belongs to the document and lasts until the next get, so it goes into the caller's
  // string at once.
  value = text;
  return true;
}

bool IniFile::getRawString(const AnsiString& section, const AnsiString& key,
                           AnsiString& value) const {
  const char* text = nullptr;
  if (!apply(IniDoc_GetRawString, section, key, &text)) return false;
  value = text;
  return true;
}

bool IniFile::getBool(const AnsiString& section, const AnsiString& key, bool& value) const {
  return apply(IniDoc_GetBool, section, key, &value);
}

// The caller's variable goes straight to IniDoc_GetInt, which writes it only on success; the other
// typed getters work the same way.
bool IniFile::getInt(const AnsiString& section, const AnsiString& key, int32_t& value) const {
  return apply(IniDoc_GetInt, section, key, &value);
}

bool IniFile::getUInt(const AnsiString& section, const AnsiString& key, uint32_t& value) const {
  return apply(IniDoc_GetUInt, section, key, &value);
}

bool IniFile::getDouble(const AnsiString& section, const AnsiString& key, double& value) const {
  return apply(IniDoc_GetDouble, section, key, &value);
}

}  // namespace kq::vel
