#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and folders. Paths have the Windows form on both systems; on Linux the drive Z: is the
// root of the file system and no other drive or share exists. A failed call leaves its reason in
// the thread's last error, unless it is said to use errno.
namespace kq::platform {

// The UTF-8 form of a path that the system's own functions and other libraries take. Empty for a
// path that can't exist on this system.
std::string ToNativePath(std::u16string_view path);
std::u16string FromNativePath(std::string_view nativePath);

struct FileStatus {
  bool isFolder;           // Also for a link to a folder.
  bool isLink;             // A symbolic link or a junction.
  uint64_t lastWriteTime;  // In units of 100 ns since 1601.
};

std::optional<FileStatus> QueryFile(const char16_t* path);

// Whether both paths exist and lead to one file or folder, however they are spelt or linked.
bool IsSameFile(const char16_t* first, const char16_t* second);

// The absolute path of an existing file or folder, with every link followed.
std::optional<std::u16string> ResolvePath(const char16_t* path);

bool EraseFile(const char16_t* path);

// Atomic: whatever happens, `target` is either the old file or the new one.
bool RenameReplacing(const char16_t* source, const char16_t* target);

// Both use errno. Removing a link to a folder removes only the link.
bool MakeFolder(const char16_t* path);
bool RemoveFolder(const char16_t* path);

// The names, "." and ".." among them, that match the pattern's last component, in which '*' and
// '?' are wildcards and case is ignored.
std::vector<std::u16string> FindFiles(const char16_t* pattern);

std::optional<std::u16string> WorkingFolder();
bool SetWorkingFolder(const char16_t* path);

enum class KnownFolder { CommonData, ProgramFiles, System, Windows };

// The folder exists, and its path has no final backslash.
std::optional<std::u16string> KnownFolderPath(KnownFolder folder);

// The rest are the runtime library's file functions, and all use errno.

// As fopen, which here never opens a folder.
std::FILE* OpenStream(const char16_t* path, const char* mode);

// A new file, open for writing in binary mode. Of all who try one path at once, only one gets it.
std::FILE* CreateStream(const char16_t* path);

// Returns once all that was written to the stream is on the disk.
bool CommitStream(std::FILE* stream);

enum class FileAccess { Read, Write, ReadWrite };

struct OpenMode {
  FileAccess access = FileAccess::Read;
  bool create = false;  // With read and write permission for the owner.
  bool truncate = false;
};

// Opens a file, never a folder, in binary mode. The four that return a number give -1 on failure.
int OpenDescriptor(const char16_t* path, OpenMode mode);
int32_t ReadDescriptor(int descriptor, void* buffer, uint32_t count);
int32_t WriteDescriptor(int descriptor, const void* buffer, uint32_t count);
int64_t SeekDescriptor(int descriptor, int64_t offset, int origin);
bool CommitDescriptor(int descriptor);
bool ResizeDescriptor(int descriptor, int64_t size);
void CloseDescriptor(int descriptor);

}  // namespace kq::platform
