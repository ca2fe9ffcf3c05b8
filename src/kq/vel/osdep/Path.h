#pragma once

#include "kq/vel/StringBase.h"

// Paths as text. They have the Windows form on both systems: the separator is '\', and a drive is
// one or two letters and a colon. FileSystem.h has the operations on the files themselves.
namespace kq::vel::osdep {

// The part after the last backslash; empty for a path that is only a drive.
WideString GetFileName(const WideString& path);

// The path without its last component and the backslashes before it. A root keeps its backslash.
WideString GetDirectoryName(const WideString& path);

// Whether the path begins with two backslashes, or with a drive and a backslash.
bool IsAbsolutePath(const char16_t* path);
bool IsAbsolutePath(const char* path);
bool IsAbsolutePath(const WideString& path);

// `name` within `directory`; `name` alone when it is absolute or `directory` is empty.
WideString JoinPath(const WideString& directory, const WideString& name);
AnsiString JoinPath(const AnsiString& directory, const AnsiString& name);

// Makes the path end with a backslash. Throws InvalidArgument for an empty one.
void AppendBackslash(WideString& path);

// Resolves the components "." and "..". Empty for a path that is not absolute, climbs above its
// root or has a component "...".
WideString NormalizePath(const WideString& path);

// The path within the working directory.
WideString MakeAbsolutePath(const WideString& path);

// Throws WinError.
WideString GetWorkingDirectory();

// Returns the previous working directory. Throws WinError.
WideString SetWorkingDirectory(const WideString& path);

// The path of the program, not of this library. Throws WinError.
WideString _GetExeFullPath();

// The program's file name without its last extension.
WideString GetExeBaseName();

}  // namespace kq::vel::osdep
