#include "kq/vel/osdep/SharedLibrary.h"

#include <string_view>
#include <utility>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Modules.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kNotLoaded{"SharedLibrary", 159};
constexpr ThrowSite kNoSuchSymbol{"SharedLibrary", 169};
constexpr ThrowSite kAlreadyNamed{"SharedLibrary", 755};

}  // namespace

WideString NormalizeLibraryName(const WideString& name) {
  const WideString file = GetFileName(name);
  if (file.empty() || file.find(u'.') != WideString::npos) return name;
  return name + u".dll";
}

SharedLibrary::SharedLibrary(const WideString& path, bool unloadOnDestroy, bool loadWide)
    : name_(NormalizeLibraryName(path)), unloadOnDestroy_(unloadOnDestroy), loadWide_(loadWide) {
  SharedLibrary::load();
}

SharedLibrary::SharedLibrary(const AnsiString& path, bool unloadOnDestroy, bool loadWide)
    : SharedLibrary(WideString(path), unloadOnDestroy, loadWide) {}

SharedLibrary::SharedLibrary(const SharedLibrary& other)
    : name_(other.name_), unloadOnDestroy_(other.unloadOnDestroy_), loadWide_(other.loadWide_) {
  if (other.isLoaded()) SharedLibrary::load();
}

SharedLibrary& SharedLibrary::operator=(const SharedLibrary& other) {
  SharedLibrary(other).swap(*this);
  return *this;
}

SharedLibrary::~SharedLibrary() {
  if (unloadOnDestroy_) SharedLibrary::unload();
}

void SharedLibrary::load() {
  // A second reference would have no handle to be released through.
  if (name_.empty() || isLoaded()) return;
  using platform::DependencySearch;
  handle_ = platform::OpenModule(
      name_.c_str(), loadWide_ ? DependencySearch::BesideModule : DependencySearch::Standard);
}

void SharedLibrary::unload() {
  if (isLoaded()) platform::CloseModule(std::exchange(handle_, nullptr));
}

void SharedLibrary::open(const WideString& name) {
  if (!name_.empty()) throw WithLocation(InvalidOperation(), kAlreadyNamed);
  name_ = NormalizeLibraryName(name);
  load();
}

void SharedLibrary::swap(SharedLibrary& other) noexcept {
  name_.swap(other.name_);
  std::swap(handle_, other.handle_);
  std::swap(unloadOnDestroy_, other.unloadOnDestroy_);
  std::swap(loadWide_, other.loadWide_);
}

void* SharedLibrary::getSymbol(const AnsiString& name, bool noThrow) const {
  void* const symbol = isLoaded() ? platform::FindSymbol(handle_, name.c_str()) : nullptr;
  if (symbol || noThrow) return symbol;
  if (isLoaded()) throw WithLocation(WinError(), kNoSuchSymbol);
  throw WithLocation(WinError("library not loaded", kNotLoadedError), kNotLoaded);
}

void* SharedLibrary::getSymbol(const WideString& name, bool noThrow) const {
  return getSymbol(AnsiString(name), noThrow);
}

}  // namespace kq::vel::osdep
