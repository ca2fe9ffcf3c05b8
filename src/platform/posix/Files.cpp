#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/posix/Errno.h"
#include "platform/posix/FileTime.h"
#include "platform/posix/Home.h"
#include "platform/posix/Unicode.h"

namespace kq::platform {
namespace {

// The native path of the entry itself: with a final slash, the system would follow a link.
std::string EntryPath(const char16_t* path) {
  std::string native = ToNativePath(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

bool Matches(std::u16string_view name, std::u16string_view pattern) {
  while (!pattern.empty()) {
    // "*.*" and "name.*" also match a name without an extension.
    if (name.empty() && pattern == u".*") return true;
    const char32_t wanted = TakeCharacter(pattern);
    if (wanted == u'*') {
      for (; !Matches(name, pattern); TakeCharacter(name)) {
        if (name.empty()) return false;
      }
      return true;
    }
    if (name.empty()) return false;
    const char32_t found = TakeCharacter(name);
    if (wanted != u'?' && FoldCase(wanted) != FoldCase(found)) return false;
  }
  return name.empty();
}

bool IsFolder(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

// The path that a call returns, which is null on failure.
std::optional<std::u16string> PathOrFail(const char* native) {
  if (native) return FromNativePath(native);
  FailWithErrno();
  return {};
}

}  // namespace

std::optional<FileStatus> QueryFile(const char16_t* path) {
  struct stat entry {};
  struct stat target {};
  const bool isLink = lstat(EntryPath(path).c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
  if (stat(ToNativePath(path).c_str(), &target) != 0) {
    if (!isLink) {
      FailWithErrno();
      return {};
    }
    target = entry;  // A link that leads nowhere exists all the same.
  }
  return FileStatus{.isFolder = S_ISDIR(target.st_mode),
                    .isLink = isLink,
                    .lastWriteTime = FileTimeOf(target.st_mtim)};
}

bool IsSameFile(const char16_t* first, const char16_t* second) {
  struct stat a {};
  struct stat b {};
  return stat(ToNativePath(first).c_str(), &a) == 0 &&
         stat(ToNativePath(second).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::optional<std::u16string> ResolvePath(const char16_t* path) {
  char resolved[PATH_MAX];
  return PathOrFail(realpath(ToNativePath(path).c_str(), resolved));
}

bool EraseFile(const char16_t* path) {
  return unlink(ToNativePath(path).c_str()) == 0 || FailWithErrno();
}

bool RenameReplacing(const char16_t* source, const char16_t* target) {
  return std::rename(ToNativePath(source).c_str(), ToNativePath(target).c_str()) == 0 ||
         FailWithErrno();
}

bool MakeFolder(const char16_t* path) {
  return mkdir(ToNativePath(path).c_str(), S_IRWXU | S_IRWXG | S_IRWXO) == 0;
}

bool RemoveFolder(const char16_t* path) {
  const auto status = QueryFile(path);
  const bool isLinkToFolder = status && status->isLink && status->isFolder;
  return (isLinkToFolder ? unlink : rmdir)(EntryPath(path).c_str()) == 0;
}

std::vector<std::u16string> FindFiles(const char16_t* pattern) {
  const std::string native = ToNativePath(pattern);
  const size_t nameStart = native.rfind('/') + 1;
  const std::u16string namePattern = FromNativePath(native.substr(nameStart));
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(
      opendir((native.substr(0, nameStart) + '.').c_str()), closedir);
  std::vector<std::u16string> names;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): no other thread has this stream.
  while (const dirent* entry = folder ? readdir(folder.get()) : nullptr) {
    std::u16string name = FromNativePath(entry->d_name);
    if (Matches(name, namePattern)) names.push_back(std::move(name));
  }
  return names;
}

std::optional<std::u16string> WorkingFolder() {
  char path[PATH_MAX];
  return PathOrFail(getcwd(path, sizeof path));
}

bool SetWorkingFolder(const char16_t* path) {
  return chdir(ToNativePath(path).c_str()) == 0 || FailWithErrno();
}

std::optional<std::u16string> KnownFolderPath(KnownFolder folder) {
  constexpr const char* kNames[] = {"data", "programs", "system", "windows"};
  const char* const name = kNames[static_cast<int>(folder)];
  // Callers take the path and meet the failure where they use it.
  return FromNativePath(MakeHomeFolder(name).value_or(Home() + '/' + name));
}

std::FILE* OpenStream(const char16_t* path, const char* mode) {
  // 'e' keeps the file from the programs that the process starts.
  std::FILE* const stream =
      std::fopen(ToNativePath(path).c_str(), (std::string(mode) + 'e').c_str());
  if (!stream || !IsFolder(fileno(stream))) return stream;
  std::fclose(stream);
  errno = EISDIR;
  return nullptr;
}

std::FILE* CreateStream(const char16_t* path) { return OpenStream(path, "wbx"); }

bool CommitStream(std::FILE* stream) {
  return std::fflush(stream) == 0 && CommitDescriptor(fileno(stream));
}

int OpenDescriptor(const char16_t* path, OpenMode mode) {
  constexpr int kAccessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  const int flags = kAccessFlags[static_cast<int>(mode.access)] | O_CLOEXEC |
                    (mode.create ? O_CREAT : 0) | (mode.truncate ? O_TRUNC : 0);
  const std::string native = ToNativePath(path);
  const auto descriptor =
      static_cast<int>(TEMP_FAILURE_RETRY(open(native.c_str(), flags, S_IRUSR | S_IWUSR)));
  if (descriptor == -1 || !IsFolder(descriptor)) return descriptor;
  close(descriptor);
  errno = EISDIR;
  return -1;
}

// Linux transfers less than 2 GiB in one call, so both results fit.
int32_t ReadDescriptor(int descriptor, void* buffer, uint32_t count) {
  return static_cast<int32_t>(TEMP_FAILURE_RETRY(read(descriptor, buffer, count)));
}

int32_t WriteDescriptor(int descriptor, const void* buffer, uint32_t count) {
  return static_cast<int32_t>(TEMP_FAILURE_RETRY(write(descriptor, buffer, count)));
}

int64_t SeekDescriptor(int descriptor, int64_t offset, int origin) {
  return lseek(descriptor, offset, origin);
}

bool CommitDescriptor(int descriptor) { return TEMP_FAILURE_RETRY(fsync(descriptor)) == 0; }

bool ResizeDescriptor(int descriptor, int64_t size) {
  return TEMP_FAILURE_RETRY(ftruncate(descriptor, size)) == 0;
}

void CloseDescriptor(int descriptor) { close(descriptor); }

}  // namespace kq::platform
