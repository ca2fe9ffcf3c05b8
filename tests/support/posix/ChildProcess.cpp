#include "support/ChildProcess.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

namespace kq::test {

struct ChildProcess::Native {
  pid_t id = 0;
  // One socket is both pipes: unlike a pipe, it can be written without risking SIGPIPE.
  int channel = -1;
  std::optional<int> status;
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const Arguments& arguments)
    : native_(std::make_unique<Native>()) {
  constexpr int kCouldNotStart = 127;
  std::vector<const char*> argv{program.c_str()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0 || (native_->id = fork()) < 0)
    throw std::system_error(errno, std::generic_category(), "starting " + program.string());
  // Each child leads a process group of its own. In the group of the tests, a frozen child would
  // be hung up by the system once the shell that started them is gone.
  if (native_->id == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(ends[1], STDIN_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    execvp(argv[0], const_cast<char**>(argv.data()));
    _exit(kCouldNotStart);
  }
  setpgid(native_->id, native_->id);
  close(ends[1]);
  native_->channel = ends[0];
}

ChildProcess::~ChildProcess() {
  kill();
  close(native_->channel);
}

void ChildProcess::writeLine(const std::string& line) {
  send(native_->channel, (line + '\n').data(), line.size() + 1, MSG_NOSIGNAL);
}

void ChildProcess::closeInput() { shutdown(native_->channel, SHUT_WR); }

void ChildProcess::kill() {
  if (!poll()) ::kill(native_->id, SIGKILL);
  wait();
}

void ChildProcess::interrupt() { ::kill(id(), SIGINT); }

void ChildProcess::terminate() { ::kill(id(), SIGTERM); }

void ChildProcess::freeze() {
  ::kill(native_->id, SIGSTOP);
  siginfo_t stopped;
  waitid(P_PID, native_->id, &stopped, WSTOPPED | WEXITED | WNOWAIT);
}

void ChildProcess::thaw() { ::kill(native_->id, SIGCONT); }

int ChildProcess::id() const { return native_->id; }

bool ChildProcess::readAvailable() {
  char bytes[1 << 16];
  const ssize_t count = recv(native_->channel, bytes, sizeof bytes, MSG_DONTWAIT);
  if (count > 0) output_.append(bytes, count);
  return count > 0 || (count < 0 && errno == EAGAIN);
}

std::optional<int> ChildProcess::poll() {
  constexpr int kSignalled = 128;
  int status = 0;
  if (!native_->status && waitpid(native_->id, &status, WNOHANG) == native_->id)
    native_->status = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status);
  return native_->status;
}

}  // namespace kq::test
