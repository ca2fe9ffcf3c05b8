#include "kq/vel/osdep/FileSystem.h"

#include <cerrno>
#include <string_view>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/BinaryFile.h"
#include "kq/vel/osdep/FileFinder.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Files.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kDirectoryExists{"path", 408};
constexpr ThrowSite kParentMissing{"path", 410};
constexpr ThrowSite kMakeDirectoryFailed{"path", 417};
constexpr ThrowSite kRemoveDirectoryFailed{"path", 435};
constexpr ThrowSite kRelativeDirectoryPath{"path", 528};
constexpr ThrowSite kServerWithoutShare{"path", 570};
constexpr ThrowSite kNameEndsWithDot{"path", 604};
constexpr ThrowSite kNoDirectoryToRemove{"path", 667};
constexpr ThrowSite kNoTreeToRemove{"path", 676};
constexpr ThrowSite kRelativeFileTest{"path", 710};
constexpr ThrowSite kRelativeRemove{"path", 751};
constexpr ThrowSite kRemoveFailed{"path", 755};
constexpr ThrowSite kRelativeCopy{"path", 781};
constexpr ThrowSite kCopyTargetExists{"path", 784};
constexpr ThrowSite kCopyWriteFailed{"path", 820};
constexpr ThrowSite kCopyReadFailed{"path", 823};
constexpr ThrowSite kRelativeTreeCopy{"path", 830};
constexpr ThrowSite kNoTreeToCopy{"path", 833};
constexpr ThrowSite kRelativeMove{"path", 870};
constexpr ThrowSite kMoveFailed{"path", 885};

constexpr size_t kCopyBlockSize = 4096;

template <class... Paths>
void RequireAbsolute(ThrowSite site, const Paths&... paths) {
  if (!(IsAbsolutePath(paths) && ...)) throw WithLocation(InvalidArgument(), site);
}

// The paths of all that the directory holds.
Vector<WideString> Entries(const WideString& directory) {
  Vector<WideString> entries;
  for (const WideString& entry : FileFinder().list(JoinPath(directory, u"*"))) {
    if (!entry.view().ends_with(u"\\.") && !entry.view().ends_with(u"\\.."))
      entries.push_back(entry);
  }
  return entries;
}

void EnsureDirectory(const WideString& path) {
  if (IsExistingDirectory(path)) return;
  try {
    MakeDirectory(path.c_str());
  } catch (const ObjectAlreadyExists&) {
    // Another thread or process may have been quicker.
    if (!IsExistingDirectory(path)) throw;
  }
}

// The deepest directory on the way to `path` for which `test` holds; empty when there is none.
template <class Test>
WideString FindUpwards(WideString path, Test test) {
  while (!test(path)) {
    WideString parent = GetDirectoryName(path);
    if (parent.length() == path.length()) return {};
    path.swap(parent);
  }
  return path;
}

// Whether `path`, which need not exist, is `directory` or lies below it once links are followed.
bool IsWithin(const WideString& path, const WideString& directory) {
  const WideString existing =
      FindUpwards(path, [](const WideString& part) { return IsExistingDirectory(part); });
  const auto resolved = platform::ResolvePath(existing.c_str());
  const auto isTheDirectory = [&](const WideString& part) {
    return platform::IsSameFile(part.c_str(), directory.c_str());
  };
  return !FindUpwards(resolved ? WideString(*resolved) : existing, isTheDirectory).empty();
}

}  // namespace

bool IsDirectory(const char16_t* path) {
  const auto status = platform::QueryFile(path);
  return status && status->isFolder;
}

bool IsDirectory(const char* path) { return IsDirectory(WideString(path).c_str()); }

bool IsExistingDirectory(const char16_t* path) { return IsAbsolutePath(path) && IsDirectory(path); }

bool IsExistingDirectory(const WideString& path) { return IsExistingDirectory(path.c_str()); }

bool IsExistingFile(const WideString& path) {
  RequireAbsolute(kRelativeFileTest, path);
  const auto status = platform::QueryFile(path.c_str());
  return status && !status->isFolder;
}

void RemoveFile(const WideString& path) {
  RequireAbsolute(kRelativeRemove, path);
  if (!platform::EraseFile(path.c_str())) throw WithLocation(WinError(), kRemoveFailed);
}

void CopyFileContents(const WideString& source, const WideString& target, bool overwrite) {
  RequireAbsolute(kRelativeCopy, source, target);
  if (!overwrite && IsExistingFile(target)) {
    throw WithLocation(FileAlreadyExists(), kCopyTargetExists);
  }
  if (source.view() == target.view() || platform::IsSameFile(source.c_str(), target.c_str()))
    return;

  BinaryFile from(source, BinaryFile::kReadOnly);
  BinaryFile to(target, BinaryFile::kReadWrite | BinaryFile::kCreate |
                            (overwrite ? BinaryFile::kTruncate : 0));
  char block[kCopyBlockSize];
  while (const int32_t count = from.read(block, sizeof block)) {
    if (count < 0) throw WithLocation(FileReadFailed(), kCopyReadFailed);
    if (to.write(block, count) != count) throw WithLocation(FileWriteFailed(), kCopyWriteFailed);
  }
}

void MoveFileReplacing(const WideString& source, const WideString& target) {
  RequireAbsolute(kRelativeMove, source, target);
  if (source.view() == target.view()) return;
  // Names that differ only in case are one file on some file systems and two on others.
  if (source == target && platform::IsSameFile(source.c_str(), target.c_str())) return;
  if (!platform::RenameReplacing(source.c_str(), target.c_str())) {
    throw WithLocation(WinError(), kMoveFailed);
  }
}

void MakeDirectory(const char16_t* path) {
  if (platform::MakeFolder(path)) return;
  const int error = errno;
  if (error == EEXIST) throw WithLocation(ObjectAlreadyExists(), kDirectoryExists);
  throw WithLocation(AccessDenied(path), error == ENOENT ? kParentMissing : kMakeDirectoryFailed);
}

void MakeDirectoryPath(const char16_t* path) {
  RequireAbsolute(kRelativeDirectoryPath, path);
  const std::u16string_view text = path;
  const size_t rootEnd = text.find(u'\\', text.starts_with(u"\\\\") ? 2 : 0);
  if (rootEnd == text.npos) throw WithLocation(InvalidArgument(), kServerWithoutShare);

  for (size_t end = text.find(u'\\', rootEnd + 1); end != text.npos;
       end = text.find(u'\\', end + 1)) {
    if (text[end - 1] == u'.') throw WithLocation(InvalidArgument(), kNameEndsWithDot);
    EnsureDirectory(WideString(path, path + end));
  }
  EnsureDirectory(WideString(path, path + text.rfind(u'\\') + 1));
}

void RemoveEmptyDirectory(const char16_t* path) {
  if (!platform::RemoveFolder(path)) throw WithLocation(AccessDenied(path), kRemoveDirectoryFailed);
}

void RemoveDirectoryChecked(const char16_t* path) {
  if (!IsExistingDirectory(path)) throw WithLocation(NonexistentException(), kNoDirectoryToRemove);
  RemoveEmptyDirectory(path);
}

void RemoveDirectoryTree(const char16_t* path) {
  const auto status = IsAbsolutePath(path) ? platform::QueryFile(path) : std::nullopt;
  if (!status || !status->isFolder) throw WithLocation(NonexistentException(), kNoTreeToRemove);
  if (!status->isLink) {
    for (const WideString& entry : Entries(path)) {
      if (IsExistingDirectory(entry)) {
        RemoveDirectoryTree(entry.c_str());
      } else {
        RemoveFile(entry);
      }
    }
  }
  RemoveDirectoryChecked(path);
}

void CopyDirectoryTree(const WideString& source, const WideString& target) {
  RequireAbsolute(kRelativeTreeCopy, source, target);
  if (!IsExistingDirectory(source)) throw WithLocation(NonexistentException(), kNoTreeToCopy);
  if (platform::IsSameFile(source.c_str(), target.c_str())) return;
  // The copy would go on copying itself until the disk is full.
  if (IsWithin(target, source)) throw WithLocation(InvalidArgument());

  if (!IsExistingDirectory(target)) MakeDirectoryPath(JoinPath(target, u"").c_str());
  for (const WideString& entry : Entries(source)) {
    const WideString copy = JoinPath(target, GetFileName(entry));
    if (IsExistingDirectory(entry)) {
      CopyDirectoryTree(entry, copy);
    } else {
      CopyFileContents(entry, copy, true);
    }
  }
}

}  // namespace kq::vel::osdep
