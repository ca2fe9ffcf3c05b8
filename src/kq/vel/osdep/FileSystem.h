#pragma once

#include "kq/vel/StringBase.h"

// Tests and operations on files and directories. Unless something else is said, a path that is not
// absolute throws InvalidArgument.
namespace kq::vel::osdep {

// Takes relative paths too.
bool IsDirectory(const char16_t* path);
bool IsDirectory(const char* path);

// False for a path that is not absolute.
bool IsExistingDirectory(const char16_t* path);
bool IsExistingDirectory(const WideString& path);

bool IsExistingFile(const WideString& path);

// Throws WinError.
void RemoveFile(const WideString& path);

// Copying a file onto itself, under whatever name, leaves it as it is. Throws FileAlreadyExists,
// PosixError for a file that can't be opened, FileReadFailed or FileWriteFailed.
void CopyFileContents(const WideString& source, const WideString& target, bool overwrite);

// Throws WinError.
void MoveFileReplacing(const WideString& source, const WideString& target);

// Takes relative paths too. Throws ObjectAlreadyExists, or AccessDenied for any other failure.
void MakeDirectory(const char16_t* path);

// Makes the missing directories up to the path's last backslash: what follows that is a file name.
// A directory name that ends with a full stop throws InvalidArgument.
void MakeDirectoryPath(const char16_t* path);

// Takes relative paths too. Throws AccessDenied.
void RemoveEmptyDirectory(const char16_t* path);

// As RemoveEmptyDirectory, but throws NonexistentException unless IsExistingDirectory holds.
void RemoveDirectoryChecked(const char16_t* path);

// As RemoveDirectoryChecked, with all that the directory holds. Of a link only the link goes.
void RemoveDirectoryTree(const char16_t* path);

// Copies what `source` holds into `target`, which is made if need be, overwriting files there.
// Throws NonexistentException without a source, and InvalidArgument for a target inside it.
void CopyDirectoryTree(const WideString& source, const WideString& target);

}  // namespace kq::vel::osdep
