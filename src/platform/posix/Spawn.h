#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kq::platform {

struct DetachedProgram {
  std::vector<std::string> command;   // The program's native path, then its arguments.
  std::vector<std::string> settings;  // "NAME=value", each overriding this process's environment.
  std::string outputPath;             // Receives standard output and standard error.
  int passedDescriptor;               // Becomes kStatusDescriptor. Nothing else is inherited.
};

// The texts in the form of a main function's argv, valid as long as they are.
std::vector<char*> ArgumentVector(const std::vector<std::string>& texts);

// Starts a program that lives on without this process, its terminal and its working directory.
// Returns the process id, or -1 with the reason in errno.
pid_t Spawn(const DetachedProgram& program);

}  // namespace kq::platform
