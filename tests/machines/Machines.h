#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

// Two machines on one Linux host: network namespaces joined by a cable (a veth pair), each with a
// home and an engine of its own, and each knowing both by name.
namespace kq::test {

// The program of iproute2 that makes and joins them.
inline const std::filesystem::path kIp = "ip";
// The end of the cable in each machine.
inline constexpr const char* kCable = "cable";

struct Machine {
  std::string name;     // what the hosts files of both machines call it
  std::string address;  // its end of the cable
  std::string space;    // its network namespace
  std::filesystem::path home;

  // The arguments of `ip` that run a program there, with the machine's home, port and engine
  // address: ChildProcess(kIp, machine.command(program))
  Arguments command(const std::filesystem::path& program, const Arguments& arguments = {}) const;
  Arguments command(const ChildRole& role, Arguments arguments = {}) const;
  // Runs a role there to its end, and throws unless it succeeds.
  void run(const ChildRole& role, const Arguments& arguments = {}) const;
};

// Runs a command and throws, with what it said, unless it succeeds.
void RunCommand(const std::filesystem::path& program, const Arguments& arguments);

// From the construction, which throws when a step fails, to the destruction, which removes all of
// it, also after a failure.
class TwoMachines {
 public:
  // Why this process can't make them; nothing if it can.
  static std::optional<std::string> Unavailable();

  TwoMachines();
  TwoMachines(const TwoMachines&) = delete;
  TwoMachines& operator=(const TwoMachines&) = delete;
  ~TwoMachines();

  // Where the bodies of tests run.
  const Machine& north() const { return north_; }
  // The other one.
  const Machine& south() const { return south_; }

 private:
  // Removes the namespaces and their hosts files when it goes, whatever exists of them.
  struct Spaces {
    Spaces(std::string north, std::string south);
    Spaces(const Spaces&) = delete;
    Spaces& operator=(const Spaces&) = delete;
    ~Spaces();
    // With its hosts file; a failure fails the test if it `mustGo`.
    static void Remove(const std::string& space, bool mustGo);
    std::string north;
    std::string south;
  };

  // Those of runs that were killed.
  static void RemoveLeftovers();
  void join() const;
  void startEngine(const Machine& machine, std::optional<ChildProcess>& engine);
  static void stopEngine(std::optional<ChildProcess>& engine);

  Spaces spaces_;
  TempFolder northHome_;
  TempFolder southHome_;
  Machine north_;
  Machine south_;
  std::optional<ChildProcess> northEngine_;
  std::optional<ChildProcess> southEngine_;
};

}  // namespace kq::test
