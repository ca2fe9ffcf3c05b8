#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>

#include "kq/vel/Noncopyable.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/osdep/Event.h"
#include "kq/vel/osdep/Mutex.h"
#include "platform/Services.h"

namespace kq::vel::osdep {

// The base of a program that runs as a service or in a console, only once on a machine, and that
// installs, removes, starts and stops its service when its command line says so.
//
//   class Clock : public Daemon {
//    public:
//     Clock(uint32_t argc, const char* const* argv)
//         : Daemon(u"Clock", u"Wall clock", u"", u"Tells the time.", argc, argv) {}
//
//     int32_t run(void*) override {
//       setStatus(State::Running);
//       while (!waitForStop(1000)) tick();
//       return 0;
//     }
//   };
//
//   int main(int argc, char** argv) { return DaemonMain<Clock>(argc, argv); }
class Daemon : Noncopyable {
 public:
  enum class Mode : uint32_t { Service, Console, Start, Stop, Install, Remove };
  enum class State : uint32_t { Stopped, Stopping, Running, Starting, Paused, Pausing, Continuing };

  using Factory = std::unique_ptr<Daemon> (*)(uint32_t argc, const char* const* argv);

  // `dependencies` names services, with a NUL between two. `argv` must outlive the object.
  Daemon(const WideString& serviceName, const WideString& displayName,
         const WideString& dependencies, const WideString& description, uint32_t argc,
         const char* const* argv);
  virtual ~Daemon() = default;

  // The service's work. It sets the state Running once it is ready, and returns its exit code when
  // `waitForStop` says so.
  virtual int32_t run(void* argument) = 0;

  // Throws ServiceFailure after showing the version or the usage, so that nothing else runs.
  virtual void parseCommandLine();
  virtual void printUsage();
  // The first thing that `start` does.
  virtual void onStart(void* /*argument*/) {}
  virtual void printVersion();

  // Does what the command line asks for, and returns what `run` returned or else 0. Throws
  // ServiceFailure after showing what went wrong.
  int32_t start(void* argument);

  // Stores the state, and in a service reports it to the service control manager.
  void setStatus(State state, int32_t exitCode = 0);
  State state() const { return state_; }
  Mode mode() const { return mode_; }

  // Whether a stop has been requested since the last of these calls.
  bool waitForStop();
  bool waitForStop(uint32_t milliseconds);

  // Shows nothing after "-quiet".
  void showMessage(const WideString& text);
  // Always shown; on request with the system's text for the thread's last error.
  static void showErrorMessage(const char* text, bool withSystemError);

  // Requests to the service control manager. Neither waits, and neither reports a failure.
  static void startService(const WideString& serviceName, uint32_t argc, const char* const* argv);
  static void stopService(const WideString& serviceName);

  // Whether any process has a Daemon of that name.
  static bool isRunning(const WideString& serviceName);
  static bool isNotRunning(const WideString& serviceName) { return !isRunning(serviceName); }

  // The process's one instance, on which the control handler acts.
  static void registerInstance(std::unique_ptr<Daemon> instance);
  static void destroyInstance();
  static void controlHandler(platform::ServiceControl control);

  // A whole program: see DaemonMain.
  static int main(Factory create, int argc, const char* const* argv);

 protected:
  // Shows a message in a message box. A program may prefer another way.
  virtual void display(const AnsiString& text);

  // After "-start", without the first.
  std::span<const char* const> arguments() const { return arguments_; }
  void setVersion(const AnsiString& version) { version_ = version; }

 private:
  static void serviceMain(uint32_t argc, char** argv);
  static int32_t host(Factory create, std::span<const char* const> arguments,
                      platform::StatusHandle statusHandle);

  bool runsHere() const { return mode_ == Mode::Service || mode_ == Mode::Console; }
  void openInstanceMutex();
  void prepare(void* argument);
  int32_t perform(void* argument);
  void install();
  void remove();

  // Set before `run` begins, by the thread that calls `start`.
  std::span<const char* const> arguments_;
  Mode mode_ = Mode::Service;
  platform::ServiceStartType startType_ = platform::ServiceStartType::Automatic;
  AnsiString version_ = "1.0";
  bool quiet_ = false;
  bool startedByManager_ = false;
  bool askedForInformation_ = false;

  const WideString serviceName_;
  const WideString displayName_;
  const WideString dependencies_;
  const WideString description_;
  // Not opened for a command line that asks for the usage or the version, which touches nothing.
  // A failure to open it counts when the service is to run here.
  std::optional<Mutex> instanceMutex_;
  std::exception_ptr instanceMutexFailure_;

  // Shared with the control handler's thread.
  Event stopEvent_{false, false};
  std::atomic<bool> stopRequested_ = false;
  std::atomic<State> state_ = State::Stopped;
  platform::StatusHandle statusHandle_ = nullptr;  // Guarded by the instance lock.
};

// The main function of a program whose Daemon is a T, made from argc and argv. Started by the
// service control manager it is a quiet service; otherwise it follows its command line, and Ctrl+C,
// SIGINT and SIGTERM request a stop. The result is that of `run`, or 1 after an exception, whose
// text goes to standard error.
template <class T>
int DaemonMain(int argc, const char* const* argv) {
  return Daemon::main(
      [](uint32_t count, const char* const* arguments) -> std::unique_ptr<Daemon> {
        return std::make_unique<T>(count, arguments);
      },
      argc, argv);
}

}  // namespace kq::vel::osdep
