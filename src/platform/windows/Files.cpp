#include "platform/Files.h"

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/windows/ReadText.h"
#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

// Null for INVALID_HANDLE_VALUE.
using Handle = std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)>;

Handle Own(HANDLE handle, Handle::deleter_type close) {
  return {handle == INVALID_HANDLE_VALUE ? nullptr : handle, close};
}

// Asks for no access, so that it succeeds whoever else has the file open.
Handle OpenToInspect(const char16_t* path) {
  return Own(CreateFileW(AsWide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
             CloseHandle);
}

std::optional<std::u16string> ShellFolder(int id) {
  char16_t path[MAX_PATH];
  if (SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, AsWide(path)) != S_OK) return {};
  return path;
}

}  // namespace

std::string ToNativePath(std::u16string_view path) {
  // No unit takes more than three bytes.
  std::string native(3 * path.size(), '\0');
  native.resize(WideCharToMultiByte(CP_UTF8, 0, AsWide(path.data()), static_cast<int>(path.size()),
                                    native.data(), static_cast<int>(native.size()), nullptr,
                                    nullptr));
  return native;
}

std::u16string FromNativePath(std::string_view nativePath) {
  const int size = static_cast<int>(nativePath.size());
  std::u16string path(nativePath.size(), u'\0');
  path.resize(MultiByteToWideChar(CP_UTF8, 0, nativePath.data(), size, AsWide(path.data()), size));
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

std::optional<FileStatus> QueryFile(const char16_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &data)) return {};
  const FILETIME& time = data.ftLastWriteTime;
  return FileStatus{.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                    .isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                    .lastWriteTime = uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime};
}

bool IsSameFile(const char16_t* first, const char16_t* second) {
  // A file's index is sure to stay the same only while the file is open.
  const Handle firstFile = OpenToInspect(first);
  const Handle secondFile = OpenToInspect(second);
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return firstFile && secondFile && GetFileInformationByHandle(firstFile.get(), &a) &&
         GetFileInformationByHandle(secondFile.get(), &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

std::optional<std::u16string> ResolvePath(const char16_t* path) {
  constexpr std::u16string_view kLongSharePrefix = uR"(\\?\UNC\)";
  constexpr std::u16string_view kLongPrefix = uR"(\\?\)";
  const Handle file = OpenToInspect(path);
  if (!file) return {};
  auto resolved = ReadText([&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(file.get(), buffer, size, FILE_NAME_NORMALIZED);
  });
  if (!resolved) return {};
  if (resolved->starts_with(kLongSharePrefix)) {
    resolved->replace(0, kLongSharePrefix.size(), uR"(\\)");
  } else if (resolved->starts_with(kLongPrefix)) {
    resolved->erase(0, kLongPrefix.size());
  }
  return resolved;
}

bool EraseFile(const char16_t* path) { return DeleteFileW(AsWide(path)); }

bool RenameReplacing(const char16_t* source, const char16_t* target) {
  return MoveFileExW(AsWide(source), AsWide(target), MOVEFILE_REPLACE_EXISTING);
}

bool MakeFolder(const char16_t* path) { return _wmkdir(AsWide(path)) == 0; }

bool RemoveFolder(const char16_t* path) { return _wrmdir(AsWide(path)) == 0; }

std::vector<std::u16string> FindFiles(const char16_t* pattern) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW entry;
  if (const Handle search = Own(FindFirstFileW(AsWide(pattern), &entry), FindClose)) {
    do {
      names.emplace_back(AsUtf16(entry.cFileName));
    } while (FindNextFileW(search.get(), &entry));
  }
  return names;
}

std::optional<std::u16string> WorkingFolder() {
  return ReadText([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

bool SetWorkingFolder(const char16_t* path) { return SetCurrentDirectoryW(AsWide(path)); }

std::optional<std::u16string> KnownFolderPath(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::CommonData:
      return ShellFolder(CSIDL_COMMON_APPDATA);
    case KnownFolder::ProgramFiles:
      return ShellFolder(CSIDL_PROGRAM_FILES);
    case KnownFolder::System:
      return ReadText(GetSystemDirectoryW);
    case KnownFolder::Windows:
      return ReadText(GetWindowsDirectoryW);
  }
  return {};
}

std::FILE* OpenStream(const char16_t* path, const char* mode) {
  return _wfopen(AsWide(path), std::wstring(mode, mode + std::strlen(mode)).c_str());
}

// Not every runtime library knows fopen's mode "x".
std::FILE* CreateStream(const char16_t* path) {
  const int descriptor =
      _wopen(AsWide(path), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
             _S_IREAD | _S_IWRITE);
  if (descriptor == -1) return nullptr;
  std::FILE* const stream = _fdopen(descriptor, "wb");
  if (!stream) _close(descriptor);
  return stream;
}

bool CommitStream(std::FILE* stream) {
  return std::fflush(stream) == 0 && CommitDescriptor(_fileno(stream));
}

int OpenDescriptor(const char16_t* path, OpenMode mode) {
  constexpr int kAccessFlags[] = {_O_RDONLY, _O_WRONLY, _O_RDWR};
  const int flags = kAccessFlags[static_cast<int>(mode.access)] | _O_BINARY | _O_NOINHERIT |
                    (mode.create ? _O_CREAT : 0) | (mode.truncate ? _O_TRUNC : 0);
  return _wopen(AsWide(path), flags, _S_IREAD | _S_IWRITE);
}

int32_t ReadDescriptor(int descriptor, void* buffer, uint32_t count) {
  return _read(descriptor, buffer, count);
}

int32_t WriteDescriptor(int descriptor, const void* buffer, uint32_t count) {
  return _write(descriptor, buffer, count);
}

int64_t SeekDescriptor(int descriptor, int64_t offset, int origin) {
  return _lseeki64(descriptor, offset, origin);
}

bool CommitDescriptor(int descriptor) { return _commit(descriptor) == 0; }

bool ResizeDescriptor(int descriptor, int64_t size) { return _chsize_s(descriptor, size) == 0; }

void CloseDescriptor(int descriptor) { _close(descriptor); }

}  // namespace kq::platform
