#include "support/System.h"

#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the sanitizer's runtime.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kq::test {
namespace {

bool Limit(int resource, std::optional<uint64_t> amount) {
  rlimit limit{};
  getrlimit(resource, &limit);
  limit.rlim_cur = amount.value_or(limit.rlim_max);
  return setrlimit(resource, &limit) == 0;
}

}  // namespace

bool IsWindows() { return false; }

// The values that SetEnvironment replaced, each before its first change.
std::map<std::string, std::optional<std::string>>& EarlierValues() {
  static auto& values = *new std::map<std::string, std::optional<std::string>>;
  return values;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  const char* earlier = std::getenv(name.c_str());
  EarlierValues().try_emplace(name, earlier ? std::optional<std::string>(earlier) : std::nullopt);
  setenv(name.c_str(), value.c_str(), true);
}

void RestoreEnvironment() {
  for (const auto& [name, value] : EarlierValues()) {
    if (value)
      setenv(name.c_str(), value->c_str(), true);
    else
      unsetenv(name.c_str());
  }
  EarlierValues().clear();
}

bool LimitFileSize(std::optional<uint64_t> bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  return Limit(RLIMIT_FSIZE, bytes);
}

bool LimitDescriptors(std::optional<uint64_t> count) { return Limit(RLIMIT_NOFILE, count); }

bool DropPrivileges() {
  if (geteuid() != 0) return true;
  const passwd* const nobody = getpwnam("nobody");
  return nobody && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
         setuid(nobody->pw_uid) == 0;
}

std::optional<uint64_t> ResidentBytes(int processId) {
  std::ifstream status("/proc/" + std::to_string(processId) + "/status");
  for (std::string field; status >> field;) {
    uint64_t kibibytes = 0;
    if (field == "VmRSS:" && status >> kibibytes) return kibibytes << 10;
  }
  return std::nullopt;
}

std::optional<uint64_t> HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  // The main arena's, which serves the main thread.
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#else
  return std::nullopt;
#endif
}

std::filesystem::path ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe"); }

std::filesystem::path BuiltProgram(const std::string& name) {
  return ThisProgram().replace_filename(name);
}

bool KeepOnOneProcessor(std::thread::native_handle_type thread) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  int last = CPU_SETSIZE - 1;
  while (last >= 0 && !CPU_ISSET(last, &allowed)) --last;
  if (last < 0) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(last, &one);
  return pthread_setaffinity_np(thread, sizeof one, &one) == 0;
}

bool RunFirstInFirstOut(std::thread::native_handle_type thread, int priority) {
  const sched_param parameters{.sched_priority = priority};
  return pthread_setschedparam(thread, SCHED_FIFO, &parameters) == 0;
}

bool RunTakingTurns(std::thread::native_handle_type thread) {
  const sched_param parameters{.sched_priority = 0};
  return pthread_setschedparam(thread, SCHED_OTHER, &parameters) == 0;
}

void EnterScratchMachine(const std::filesystem::path& folder) {
  SetEnvironment("HOSKEL_HOME", folder);
}

}  // namespace kq::test
