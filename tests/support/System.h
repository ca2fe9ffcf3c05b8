#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

// What tests need of the operating system, beyond what the library does.
namespace kq::test {

bool IsWindows();

// Sets a variable for this process and for those that it starts.
void SetEnvironment(const std::string& name, const std::string& value);
// Gives each variable that SetEnvironment changed the value that it had before, or none.
void RestoreEnvironment();

// Makes this process's writes beyond that size of a file fail, as on a full disk; no size lifts the
// limit. False on a system that can't.
bool LimitFileSize(std::optional<uint64_t> bytes);
// The same for the number of files and sockets that it, and each process that it starts, has open.
bool LimitDescriptors(std::optional<uint64_t> count);

// Makes this process, where it runs as root, act as a user without privileges, so that the system
// checks what it may write. False where that can't be done.
bool DropPrivileges();

// The memory that a process holds in RAM; nothing where the system doesn't tell.
std::optional<uint64_t> ResidentBytes(int processId);
// The bytes that this process's heap has given out and not yet taken back, with the allocator's
// share where it tells it; nothing where it doesn't tell.
std::optional<uint64_t> HeapBytesInUse();

std::filesystem::path ThisProgram();
// A program that was built beside this one.
std::filesystem::path BuiltProgram(const std::string& name);

// How threads share a processor, for tests of locks. Each is false where the system, or this
// process's rights, don't allow it, and always on Windows.
//
// Keeps a thread on one processor, the same for every thread: the last that this process may use.
bool KeepOnOneProcessor(std::thread::native_handle_type thread);
// Runs a thread ahead of all threads of a lower priority and of all ordinary ones, until it waits:
// first in, first out, at a fixed priority from 1 up.
bool RunFirstInFirstOut(std::thread::native_handle_type thread, int priority);
// Gives a thread back the ordinary scheduling, under which threads take turns.
bool RunTakingTurns(std::thread::native_handle_type thread);

// Gives this process, and those that it starts, a machine on which Hoskel has never run, with its
// state in `folder`.
void EnterScratchMachine(const std::filesystem::path& folder);

}  // namespace kq::test
