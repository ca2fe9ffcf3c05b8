#include "support/ChildProcess.h"

#include <iostream>
#include <map>

#include "support/System.h"
#include "support/Wait.h"

namespace kq::test {
namespace {

std::map<std::string, ChildRole::Main>& Roles() {
  static std::map<std::string, ChildRole::Main> roles;
  return roles;
}

Arguments Prepend(const std::string& first, Arguments rest) {
  rest.insert(rest.begin(), first);
  return rest;
}

}  // namespace

ChildRole::ChildRole(const char* name, Main main) : option_(std::string("--role=") + name) {
  Roles()[option_] = main;
}

ChildRole::Main ChildRole::find(const std::string& option) {
  const auto role = Roles().find(option);
  return role == Roles().end() ? nullptr : role->second;
}

void Say(const std::string& line) { std::cout << line + '\n' << std::flush; }

std::optional<std::string> Listen() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  return line;
}

ChildProcess::ChildProcess(const ChildRole& role, Arguments arguments)
    : ChildProcess(ThisProgram(), Prepend(role.option(), std::move(arguments))) {}

std::optional<std::string> ChildProcess::readLine() {
  const auto hasLine = [&] { return output_.find('\n') != std::string::npos; };
  if (!WaitUntil([&] { return hasLine() || !readAvailable() || hasLine(); }) || !hasLine())
    return std::nullopt;
  std::string line = output_.substr(0, output_.find('\n'));
  output_.erase(0, line.size() + 1);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

std::optional<int> ChildProcess::wait() {
  // Its output is taken meanwhile, or a full pipe would keep it from ending.
  const auto ended = [&] {
    readAvailable();
    return poll().has_value();
  };
  return WaitUntil(ended) ? poll() : std::nullopt;
}

}  // namespace kq::test
