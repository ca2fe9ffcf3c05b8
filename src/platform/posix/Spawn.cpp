#include "platform/posix/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <thread>

#include "platform/posix/ServiceProcess.h"

namespace kq::platform {
namespace {

constexpr mode_t kOutputPermissions = 0666;

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> environment = settings;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view inherited = *entry;
    const std::string_view name = inherited.substr(0, inherited.find('=') + 1);
    if (std::none_of(settings.begin(), settings.end(),
                     [&](const std::string& setting) { return setting.starts_with(name); }))
      environment.emplace_back(inherited);
  }
  return environment;
}

}  // namespace

std::vector<char*> ArgumentVector(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

pid_t Spawn(const DetachedProgram& program) {
  const std::vector<std::string> environment = EnvironmentWith(program.settings);
  const std::vector<char*> argv = ArgumentVector(program.command);
  const std::vector<char*> envp = ArgumentVector(environment);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, program.passedDescriptor, kStatusDescriptor);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, program.outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, kOutputPermissions);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&files, kStatusDescriptor + 1);
  posix_spawn_file_actions_addchdir_np(&files, "/");

  sigset_t noSignals;
  sigemptyset(&noSignals);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

  pid_t process = 0;
  const int error = posix_spawn(&process, argv[0], &files, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) {
    errno = error;
    return -1;
  }

  // Should the program end before this process does, it must not be left a zombie.
  std::thread([process] { TEMP_FAILURE_RETRY(waitpid(process, nullptr, 0)); }).detach();
  return process;
}

}  // namespace kq::platform
