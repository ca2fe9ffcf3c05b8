/*
 * Builds two network namespaces, joins them and starts an engine in each, all by running ip as a
 * child process. The constructor first clears what dead runs left, then joins the namespaces and
 * writes their hosts files, and starts the engines last, since they need the addresses. Programs
 * get into a machine through Machine::command, which wraps them in "ip netns exec" and env.
 * Cleaning up rests on the members: Spaces is declared first and so destroyed last, after the
 * engines and homes.
 */
#include "machines/Machines.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/System.h"

namespace kq::test {
namespace {

namespace fs = std::filesystem;

// Each machine has a network of its own, so nothing else there takes the engines' port.
constexpr const char* kPortSetting = "HOSKEL_PORT=6399";
constexpr const char* kPrefixLength = "/24";
// The exit status by which shells, too, report a program that can't be found.
constexpr int kNotFound = 127;

const fs::path kSpaces = "/run/netns";
constexpr std::string_view kSpacePrefix = "hoskel-machines-";

// Names that no other run of the test, at the same time, takes: the prefix, the process's id, '-'
// and the machine's name.
std::string SpaceName(const char* machine) {
  // /proc/self is a link to the process's id, which gives a name such as
  // "hoskel-machines-4321-north".
  return std::string(kSpacePrefix) + fs::read_symlink("/proc/self").string() + '-' + machine;
}

fs::path HostsFolder(const std::string& space) { return fs::path("/etc/netns") / space; }

// Reads the first line only; a file that can't be opened gives an empty text.
std::string FileText(const fs::path& file) {
  std::ifstream stream(file);
  std::string text;
  std::getline(stream, text);
  return text;
}

// The lines of a command, and its exit status.
std::pair<std::string, std::optional<int>> Outcome(ChildProcess& command) {
  // Reads to the end before waiting; a child blocked on a full pipe would never exit.
  std::string said;
  while (const std::optional<std::string> line = command.readLine()) said += *line + '\n';
  return {said, command.wait()};
}

}  // namespace

Arguments Machine::command(const fs::path& program, const Arguments& arguments) const {
  // Gives "netns exec SPACE env NAME=value... program arguments". The settings reach the program
  // through env and leave this process's environment alone.
  Arguments command{"netns",
                    "exec",
                    space,
                    "env",
                    "HOSKEL_HOME=" + home.string(),
                    kPortSetting,
                    "HOSKEL_LISTEN=" + address,
                    program.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

Arguments Machine::command(const ChildRole& role, Arguments arguments) const {
  arguments.insert(arguments.begin(), role.option());
  return command(ThisProgram(), arguments);
}

void Machine::run(const ChildRole& role, const Arguments& arguments) const {
  ChildProcess child(kIp, command(role, arguments));
  const auto [said, status] = Outcome(child);
  // A missing status differs from 0 too, so a child that ended without one counts as failed.
  if (status != 0) throw std::runtime_error(role.option() + " on " + name + " failed: " + said);
}

void RunCommand(const fs::path& program, const Arguments& arguments) {
  ChildProcess command(program, arguments);
  const auto [said, status] = Outcome(command);
  if (status == 0) return;
  std::ostringstream line;
  line << program.string();
  for (const std::string& argument : arguments) line << ' ' << argument;
  throw std::runtime_error(line.str() + " ended with " +
                           (status ? std::to_string(*status) : "nothing") + ": " + said);
}

std::optional<std::string> TwoMachines::Unavailable() {
  if (IsWindows()) return "the machines are network namespaces of Linux";
  ChildProcess probe(kIp, {"-V"});
  // Just this status counts as a missing program; any other outcome of the probe lets the checks
  // go on.
  if (Outcome(probe).second == kNotFound) return "the program ip of iproute2 is missing";
  std::ifstream lines("/proc/self/status");
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string key;
    std::string real;
    std::string effective;
    // The line "Uid:" lists the real id and then the effective one, which is what counts: "Uid:
    // 1000 0 0 0" passes.
    if (fields >> key >> real >> effective && key == "Uid:" && effective != "0")
      return "only root may make network namespaces";
  }
  return std::nullopt;
}

TwoMachines::Spaces::Spaces(std::string north, std::string south)
    : north(std::move(north)), south(std::move(south)) {}

TwoMachines::Spaces::~Spaces() {
  Remove(north, true);
  Remove(south, true);
}

void TwoMachines::Spaces::Remove(const std::string& space, bool mustGo) {
  std::error_code ignored;
  // Comes before the check for the namespace, so that a hosts folder goes even when its namespace
  // was never made or is already gone.
  fs::remove_all(HostsFolder(space), ignored);
  if (!fs::exists(kSpaces / space)) return;
  try {
    RunCommand(kIp, {"netns", "delete", space});
  } catch (const std::exception& error) {
    // Records a failure instead of throwing, because this also runs from a destructor.
    if (mustGo) ADD_FAILURE() << error.what();
  }
}

TwoMachines::TwoMachines()
    : spaces_(SpaceName("north"), SpaceName("south")),
      north_{"north", "10.77.0.1", spaces_.north, northHome_.native()},
      south_{"south", "10.77.0.2", spaces_.south, southHome_.native()} {
  // If a step from here on throws, ~TwoMachines doesn't run, but the finished members are still
  // destroyed, and spaces_ removes whatever had been made.
  RemoveLeftovers();
  join();
  startEngine(north_, northEngine_);
  startEngine(south_, southEngine_);
}

TwoMachines::~TwoMachines() {
  // The engines must end while their namespaces and homes still exist; those go with the members
  // afterwards.
  stopEngine(southEngine_);
  stopEngine(northEngine_);
}

void TwoMachines::RemoveLeftovers() {
  std::error_code noSpaces;
  // With the error code, a folder that doesn't exist gives an empty loop instead of an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(kSpaces, noSpaces)) {
    const std::string space = entry.path().filename().string();
    if (!space.starts_with(kSpacePrefix)) continue;
    const size_t start = kSpacePrefix.size();
    // Cuts the id out between the prefix and the last '-': "4321" from
    // "hoskel-machines-4321-north". While /proc has that id, the namespace is left alone, as its
    // run may still be going.
    const std::string process = space.substr(start, space.rfind('-') - start);
    // Another test may be removing it too.
    if (!fs::exists(fs::path("/proc") / process)) Spaces::Remove(space, false);
  }
}

void TwoMachines::join() const {
  RunCommand(kIp, {"netns", "add", north_.space});
  RunCommand(kIp, {"netns", "add", south_.space});
  // Creates both ends directly in their namespaces. They can share one name because each namespace
  // has its own set of devices.
  RunCommand(kIp, {"link", "add", kCable, "netns", north_.space, "type", "veth", "peer", "name",
                   kCable, "netns", south_.space});

  // The system's own name means the machine, as it does on a machine of its own.
  const std::string hostName = FileText("/proc/sys/kernel/hostname");
  for (const Machine* machine : {&north_, &south_}) {
    RunCommand(kIp, {"-n", machine->space, "address", "add", machine->address + kPrefixLength,
                     "dev", kCable});
    // Loopback is down in a new namespace, and a machine needs it to reach itself, even by its
    // address on the cable.
    RunCommand(kIp, {"-n", machine->space, "link", "set", "lo", "up"});
    RunCommand(kIp, {"-n", machine->space, "link", "set", kCable, "up"});

    // "ip netns exec" puts this file in place of /etc/hosts.
    fs::create_directories(HostsFolder(machine->space));
    std::ofstream hosts(HostsFolder(machine->space) / "hosts");
    hosts << "127.0.0.1 localhost\n";
    // Both files list both machines; the host's own name is added to the line of the machine that
    // the file is for.
    for (const Machine* known : {&north_, &south_}) {
      hosts << known->address << ' ' << known->name;
      if (known == machine) hosts << ' ' << hostName;
      hosts << '\n';
    }
    // A stream fails silently, so this one check catches a failed open as well as a failed write.
    if (!hosts.flush()) throw std::runtime_error("can't write the hosts file of " + machine->name);
  }
}

void TwoMachines::startEngine(const Machine& machine, std::optional<ChildProcess>& engine) {
  engine.emplace(kIp, machine.command(BuiltProgram("hoskel-engine")));
  // Blocks until the engine speaks. Its first line says that it listens, so clients may connect as
  // soon as this returns; "nothing" means that it ended without a word.
  const std::string line = engine->readLine().value_or("nothing");
  if (!line.starts_with("hoskel-engine listens on "))
    throw std::runtime_error("the engine of " + machine.name + " said " + line);
}

void TwoMachines::stopEngine(std::optional<ChildProcess>& engine) {
  // Empty when the engine was never started.
  if (!engine) return;
  engine->terminate();
  // The engine is expected to leave with status 0 when asked to terminate; anything else fails the
  // test without throwing from the destructor.
  EXPECT_EQ(engine->wait(), 0) << "the engine's exit status";
  engine.reset();
}

}  // namespace kq::test
