#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kq::test {

using Arguments = std::vector<std::string>;

// A function that the test program runs, in place of its tests, as a process of its own:
//   const ChildRole kHolder("Holder", [](const Arguments&) { Say("held"); Listen(); return 0; });
class ChildRole {
 public:
  using Main = int (*)(const Arguments&);

  ChildRole(const char* name, Main main);

  // The command line's first argument that selects this role.
  const std::string& option() const { return option_; }
  // Null when `option` selects no role.
  static Main find(const std::string& option);

 private:
  std::string option_;
};

// In a child: sends a line to the parent.
void Say(const std::string& line);
// In a child: waits for the parent's next line; nothing once the parent has closed the input.
std::optional<std::string> Listen();

// A running program on the same scratch machine, with pipes for its standard input and output.
// It is killed when this object goes, or the thread that made it.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildRole& role, Arguments arguments = {});
  explicit ChildProcess(const std::filesystem::path& program, const Arguments& arguments = {});
  ~ChildProcess();

  // The next line; nothing when the output has ended or kDeadline has passed.
  std::optional<std::string> readLine();
  void writeLine(const std::string& line);
  void closeInput();

  // The exit status, 128 + the signal after one; nothing when kDeadline has passed.
  std::optional<int> wait();
  // Ends it without warning, and waits until it is gone.
  void kill();
  // Ask it to end: as Ctrl+C does, and as SIGTERM or the closing of its console does.
  void interrupt();
  void terminate();
  // Stops and resumes all of its threads.
  void freeze();
  void thaw();

  int id() const;

 private:
  struct Native;

  // Appends the output that has arrived, without waiting; false at its end.
  bool readAvailable();
  // The exit status, if it has ended.
  std::optional<int> poll();

  std::unique_ptr<Native> native_;
  std::string output_;
};

}  // namespace kq::test
