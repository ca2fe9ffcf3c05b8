#include "platform/NamedMutex.h"

#include <fcntl.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Thread.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Escape.h"
#include "platform/posix/Home.h"
#include "platform/posix/StateFile.h"

// A mutex is an empty file with two locks: one shared by all processes that have it open, the other
// held by the one that owns it. The file itself means nothing and is never removed, since removing
// it would race with the next opening.
namespace kq::platform {

// One for each name in this process, however often it is opened.
struct MutexObject {
  explicit MutexObject(const std::string& filePath)
      : path(filePath), file(filePath, O_RDWR | O_CREAT) {}

  const std::string path;
  const StateFile file;

  // Guarded by the table's mutex.
  uint32_t handles = 0;
  uint32_t owner = 0;  // The thread that has the file's lock or is waiting for it.
  uint32_t depth = 0;
  std::condition_variable disowned;
};

namespace {

constexpr std::string_view kFolder = "mutexes";
constexpr off_t kOpenByte = 0;
constexpr off_t kOwnedByte = 1;

struct Table {
  std::mutex mutex;
  std::map<std::string, MutexObject> byPath;
};

Table& OpenMutexes() {
  static Table& table = *new Table;
  return table;
}

std::string FileName(std::string_view name) { return "/" + Escape(name, "/\\") + ".lock"; }

// A backslash may only end the name of a name space.
bool IsValidName(std::string_view name) {
  for (const std::string_view space : {"Global\\", "Local\\"}) {
    if (name.starts_with(space)) return name.find('\\', space.size()) == std::string_view::npos;
  }
  return name.find('\\') == std::string_view::npos;
}

void Disown(MutexObject& mutex) {
  mutex.file.unlock(kOwnedByte);
  mutex.owner = 0;
  mutex.disowned.notify_one();
}

void AbandonThreadsMutexes(ThreadEndHook::Watch&) {
  Table& table = OpenMutexes();
  const std::lock_guard lock(table.mutex);
  for (auto& [path, mutex] : table.byPath) {
    if (mutex.owner == CurrentThreadId()) Disown(mutex);
  }
}

// The threads of this process settle it among themselves first; the winner then takes the file's
// lock, without holding up the other mutexes.
WaitResult Acquire(MutexObject& mutex, bool wait) {
  static ThreadEndHook abandonment(AbandonThreadsMutexes);

  std::unique_lock lock(OpenMutexes().mutex);
  if (mutex.owner == CurrentThreadId()) {
    ++mutex.depth;
    return WaitResult::Signalled;
  }
  if (mutex.owner != 0 && !wait) return WaitResult::TimedOut;
  mutex.disowned.wait(lock, [&] { return mutex.owner == 0; });
  mutex.owner = CurrentThreadId();
  mutex.depth = 1;
  lock.unlock();

  if (wait ? mutex.file.lock(kOwnedByte, StateFile::Lock::Exclusive)
           : mutex.file.tryLock(kOwnedByte, StateFile::Lock::Exclusive)) {
    abandonment.watchCurrentThread();
    return WaitResult::Signalled;
  }

  const int reason = errno;
  lock.lock();
  Disown(mutex);
  if (reason == EAGAIN) return WaitResult::TimedOut;
  FailWithErrno(reason);
  return WaitResult::Failed;
}

}  // namespace

MutexHandle OpenNamedMutex(const char* name, const void* /*securityDescriptor*/) {
  if (!IsValidName(name)) {
    SetLastError(kErrorPathNotFound);
    return nullptr;
  }
  const std::optional<std::string> folder = MakeHomeFolder(kFolder);
  if (!folder) return nullptr;
  const std::string path = *folder + FileName(name);

  Table& table = OpenMutexes();
  const std::lock_guard lock(table.mutex);
  const auto [entry, isNew] = table.byPath.try_emplace(path, path);
  MutexObject& mutex = entry->second;
  if (isNew && !(mutex.file.isOpen() && mutex.file.lock(kOpenByte, StateFile::Lock::Shared))) {
    FailWithErrno();
    table.byPath.erase(entry);
    return nullptr;
  }
  ++mutex.handles;
  return &mutex;
}

void CloseNamedMutex(MutexHandle mutex) noexcept {
  Table& table = OpenMutexes();
  const std::lock_guard lock(table.mutex);
  if (--mutex->handles > 0) return;
  mutex->file.unlock(kOwnedByte);
  mutex->file.unlock(kOpenByte);
  table.byPath.erase(table.byPath.find(mutex->path));
}

bool NamedMutexExists(const char* name) {
  const StateFile file(Home().append("/").append(kFolder) + FileName(name), O_RDONLY);
  return file.isOpen() && file.isLockedByAnother(kOpenByte);
}

WaitResult AcquireNamedMutex(MutexHandle mutex) noexcept { return Acquire(*mutex, true); }

WaitResult TryAcquireNamedMutex(MutexHandle mutex) noexcept { return Acquire(*mutex, false); }

void ReleaseNamedMutex(MutexHandle mutex) noexcept {
  const std::lock_guard lock(OpenMutexes().mutex);
  if (mutex->owner == CurrentThreadId() && --mutex->depth == 0) Disown(*mutex);
}

void WriteLowIntegrityDescriptor(void* buffer, uint32_t length) noexcept {
  // clang-format off
  constexpr uint8_t kDescriptor[] = {
      1, 0, 0x14, 0x80,                       // Revision 1; self-relative, with both lists.
      0, 0, 0, 0, 0, 0, 0, 0,                 // No owner, no group.
      20, 0, 0, 0, 0, 0, 0, 0,                // The system list follows; the access list is null.
      2, 0, 28, 0, 1, 0, 0, 0,                // A list of 28 bytes with one entry:
      0x11, 0, 20, 0, 1, 0, 0, 0,             // a mandatory label that forbids writing up,
      1, 1, 0, 0, 0, 0, 0, 16, 0, 0x10, 0, 0  // at low integrity (S-1-16-4096).
  };
  // clang-format on
  if (length >= sizeof kDescriptor) std::memcpy(buffer, kDescriptor, sizeof kDescriptor);
}

}  // namespace kq::platform
