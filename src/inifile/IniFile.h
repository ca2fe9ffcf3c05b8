#pragma once

#include <cstdint>
#include <memory>

#include "kq/vel/StringBase.h"

struct IniDoc;

namespace kq::vel {

// The settings of one INI file. An empty section stands for "Orvanta" and an empty key for
// "Default". Changes stay in memory until save. Only running out of memory throws.
class IniFile {
 public:
  // A file that is missing or can't be read gives no settings.
  IniFile(const AnsiString& path, const AnsiString& section);

  const AnsiString& path() const { return path_; }
  // The file's main section, for callers to pass back.
  const AnsiString& section() const { return section_; }
  // Whether the last read succeeded, or a save since.
  bool loaded() const { return loaded_; }

  // Drops the changes that weren't saved.
  bool reload();
  bool save();

  bool hasKey(const AnsiString& section, const AnsiString& key) const;
  // 1 when there was such an entry, else 0.
  int32_t removeKey(const AnsiString& section, const AnsiString& key);

  // A raw string is stored and returned without escaping.
  bool putString(const AnsiString& section, const AnsiString& key, const AnsiString& value);
  bool putRawString(const AnsiString& section, const AnsiString& key, const AnsiString& value);
  bool putBool(const AnsiString& section, const AnsiString& key, bool value);
  bool putInt(const AnsiString& section, const AnsiString& key, int32_t value);
  bool putUInt(const AnsiString& section, const AnsiString& key, uint32_t value);
  bool putDouble(const AnsiString& section, const AnsiString& key, double value);

  // False, with the value unchanged, when the key is missing or holds something else.
  bool getString(const AnsiString& section, const AnsiString& key, AnsiString& value) const;
  bool getRawString(const AnsiString& section, const AnsiString& key, AnsiString& value) const;
  bool getBool(const AnsiString& section, const AnsiString& key, bool& value) const;
  bool getInt(const AnsiString& section, const AnsiString& key, int32_t& value) const;
  bool getUInt(const AnsiString& section, const AnsiString& key, uint32_t& value) const;
  bool getDouble(const AnsiString& section, const AnsiString& key, double& value) const;

 private:
  struct DestroyDocument {
    void operator()(IniDoc* document) const;
  };

  // Whether the IniDoc function returns 1 for this entry.
  template <typename Operation, typename... Arguments>
  bool apply(Operation operation, const AnsiString& section, const AnsiString& key,
             Arguments... arguments) const;

  AnsiString section_;
  AnsiString path_;
  std::unique_ptr<IniDoc, DestroyDocument> document_;
  bool loaded_ = false;
};

}  // namespace kq::vel
