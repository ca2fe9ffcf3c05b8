#include "platform/Modules.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <climits>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/posix/Errno.h"

namespace kq::platform {
namespace {

constexpr std::string_view kExtension = ".dll";

std::vector<std::string> FileNamesFor(const std::string& name) {
  if (name.size() <= kExtension.size()) return {name};
  const size_t stemLength = name.size() - kExtension.size();
  if (strcasecmp(&name[stemLength], kExtension.data()) != 0) return {name};
  const std::string file = name.substr(0, stemLength) + ".so";
  return {file, "lib" + file};
}

// A name without a folder is looked for beside the program, beside this library, and then wherever
// the loader looks.
std::vector<std::string> FoldersFor(const std::string& folder) {
  if (!folder.empty()) return {folder};
  std::vector<std::string> folders;
  for (const auto& module : {ExecutablePath(), ModulePathOf(kExtension.data())}) {
    if (!module) continue;
    const std::string native = ToNativePath(*module);
    folders.push_back(native.substr(0, native.rfind('/') + 1));
  }
  folders.emplace_back();
  return folders;
}

}  // namespace

Module* OpenModule(const char16_t* path, DependencySearch /*search*/) {
  const std::string native = ToNativePath(path);
  const size_t nameStart = native.rfind('/') + 1;
  // For an empty name the loader would hand out the program itself.
  if (nameStart < native.size()) {
    for (const std::string& folder : FoldersFor(native.substr(0, nameStart))) {
      for (const std::string& name : FileNamesFor(native.substr(nameStart))) {
        if (void* module = dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL)) {
          return static_cast<Module*>(module);
        }
      }
    }
  }
  Fail(kErrorModuleNotFound);
  return nullptr;
}

void CloseModule(Module* module) { dlclose(module); }

void PinModuleOf(const void* address) noexcept {
  Dl_info info;
  link_map* module = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP))
    dlopen(module->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void* FindSymbol(Module* module, const char* name) {
  void* const symbol = dlsym(module, name);
  if (!symbol) Fail(kErrorProcedureNotFound);
  return symbol;
}

std::optional<std::u16string> ExecutablePath() { return ResolvePath(uR"(Z:\proc\self\exe)"); }

std::optional<std::u16string> ModulePathOf(const void* address) {
  Dl_info info;
  link_map* module = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP)) {
    Fail(kErrorModuleNotFound);
    return {};
  }
  const std::string_view name = module->l_name;
  if (name.empty()) return ExecutablePath();

  // The name may be relative to a working folder that the process has since left; the origin
  // was made absolute when the module was loaded.
  char origin[PATH_MAX];
  if (name.starts_with('/') || dlinfo(module, RTLD_DI_ORIGIN, origin) != 0) {
    return ResolvePath(FromNativePath(name).c_str());
  }
  const std::string_view file = name.substr(name.rfind('/') + 1);
  return ResolvePath(FromNativePath(std::string(origin).append("/").append(file)).c_str());
}

}  // namespace kq::platform
