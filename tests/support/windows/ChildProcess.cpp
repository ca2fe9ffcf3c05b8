#include "support/ChildProcess.h"

#include <windows.h>

#include <mutex>
#include <system_error>

namespace kq::test {
namespace {

using Handle = std::unique_ptr<void, decltype([](void* handle) { CloseHandle(handle); })>;

struct Pipe {
  Pipe() {
    HANDLE reading = nullptr, writing = nullptr;
    CreatePipe(&reading, &writing, nullptr, 1 << 16);
    read.reset(reading);
    write.reset(writing);
  }

  Handle read, write;
};

HANDLE Inheritable(const Handle& handle) {
  SetHandleInformation(handle.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle.get();
}

// Backslashes are doubled only where a quotation mark follows them.
std::string Quoted(const std::string& argument) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char character : argument) {
    if (character == '"') quoted.append(backslashes + 1, '\\');
    backslashes = character == '\\' ? backslashes + 1 : 0;
    quoted += character;
  }
  return quoted.append(backslashes, '\\') + '"';
}

void CallOnProcess(const char* function, HANDLE process) {
  const auto address = GetProcAddress(GetModuleHandleA("ntdll.dll"), function);
  reinterpret_cast<LONG (*)(HANDLE)>(reinterpret_cast<void*>(address))(process);
}

// Runs the process's console handlers as its console would, though it has none of its own.
void SendConsoleEvent(HANDLE process, DWORD event) {
  const auto address = GetProcAddress(GetModuleHandleA("kernel32.dll"), "CtrlRoutine");
  const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(address));
  CloseHandle(CreateRemoteThread(process, nullptr, 0, routine, ULongToPtr(event), 0, nullptr));
}

}  // namespace

struct ChildProcess::Native {
  DWORD id = 0;
  std::shared_ptr<void> job, process, input, output;
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const Arguments& arguments)
    : native_(std::make_unique<Native>()) {
  std::string commandLine = Quoted(program.string());
  for (const std::string& argument : arguments) commandLine += ' ' + Quoted(argument);

  // One start at a time, so that no child inherits another's pipes.
  static std::mutex starting;
  const std::lock_guard lock(starting);
  Pipe input, output;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(input.read);
  startup.hStdOutput = Inheritable(output.write);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started;
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, true, 0, nullptr, nullptr,
                      &startup, &started))
    throw std::system_error(GetLastError(), std::system_category(), "starting " + commandLine);
  CloseHandle(started.hThread);
  *native_ = {started.dwProcessId, Handle(CreateJobObjectA(nullptr, nullptr)),
              Handle(started.hProcess), std::move(input.write), std::move(output.read)};

  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(native_->job.get(), JobObjectExtendedLimitInformation, &limits,
                          sizeof limits);
  AssignProcessToJobObject(native_->job.get(), started.hProcess);
}

ChildProcess::~ChildProcess() { kill(); }

void ChildProcess::writeLine(const std::string& line) {
  DWORD written = 0;
  WriteFile(native_->input.get(), (line + '\n').data(), line.size() + 1, &written, nullptr);
}

void ChildProcess::closeInput() { native_->input.reset(); }

void ChildProcess::kill() {
  constexpr UINT kAsIfBySigkill = 128 + 9;
  TerminateProcess(native_->process.get(), kAsIfBySigkill);
  wait();
}

void ChildProcess::interrupt() { SendConsoleEvent(native_->process.get(), CTRL_C_EVENT); }

void ChildProcess::terminate() { SendConsoleEvent(native_->process.get(), CTRL_CLOSE_EVENT); }

void ChildProcess::freeze() { CallOnProcess("NtSuspendProcess", native_->process.get()); }

void ChildProcess::thaw() { CallOnProcess("NtResumeProcess", native_->process.get()); }

int ChildProcess::id() const { return static_cast<int>(native_->id); }

bool ChildProcess::readAvailable() {
  DWORD count = 0;
  if (!PeekNamedPipe(native_->output.get(), nullptr, 0, nullptr, &count, nullptr)) return false;
  std::string bytes(count, '\0');
  if (count > 0 && ReadFile(native_->output.get(), bytes.data(), count, &count, nullptr))
    output_.append(bytes, 0, count);
  return true;
}

std::optional<int> ChildProcess::poll() {
  if (WaitForSingleObject(native_->process.get(), 0) != WAIT_OBJECT_0) return std::nullopt;
  DWORD status = 0;
  GetExitCodeProcess(native_->process.get(), &status);
  return static_cast<int>(status);
}

}  // namespace kq::test
