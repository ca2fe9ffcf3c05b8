#pragma once

#include "kq/vel/StringBase.h"

namespace kq::platform {
struct Module;
}

namespace kq::vel::osdep {

// Adds ".dll" to a file name that has no extension.
WideString NormalizeLibraryName(const WideString& name);

// A library loaded at run time. A load that fails is no error until a symbol is asked for.
class SharedLibrary {
 public:
  // The osErrorCode of the WinError for a symbol of a library that is not loaded.
  static constexpr uint32_t kNotLoadedError = 9999;

  SharedLibrary() = default;

  // With `loadWide`, the library's own dependencies are looked for in its folder first.
  SharedLibrary(const WideString& path, bool unloadOnDestroy, bool loadWide);
  SharedLibrary(const AnsiString& path, bool unloadOnDestroy, bool loadWide);

  // A copy of a loaded library holds a reference of its own.
  SharedLibrary(const SharedLibrary& other);
  SharedLibrary& operator=(const SharedLibrary& other);
  virtual ~SharedLibrary();

  virtual void load();
  virtual void unload();

  // Names the library and loads it. Throws InvalidOperation when it has a name already.
  void open(const WideString& name);
  void swap(SharedLibrary& other) noexcept;

  const WideString& name() const { return name_; }
  bool isLoaded() const { return handle_ != nullptr; }
  platform::Module* handle() const { return handle_; }

  // Throws WinError, or with `noThrow` gives null, when the library or the symbol is missing.
  void* getSymbol(const AnsiString& name, bool noThrow = false) const;
  void* getSymbol(const WideString& name, bool noThrow = false) const;

 private:
  WideString name_;
  platform::Module* handle_ = nullptr;
  bool unloadOnDestroy_ = true;
  bool loadWide_ = false;
};

}  // namespace kq::vel::osdep
