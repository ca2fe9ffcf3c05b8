#include "Footprint.h"

#include <fstream>
#include <sstream>

namespace kq::bench {
namespace {

// The unit of /proc's times, which Linux keeps at 100 a second whatever its own tick.
constexpr double kTicksPerSecond = 100;
constexpr double kKibibyte = 1024;
// The fields of /proc/PID/stat after the name, counted from 1: user and system time.
constexpr int kUserTimeField = 12;

std::string ProcFile(const std::string& process, const char* name) {
  std::ifstream file("/proc/" + process + '/' + name);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace

double ResidentBytes(const std::string& process) {
  std::istringstream status(ProcFile(process, "status"));
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(line.find(':') + 1)) * kKibibyte;
  return 0;
}

double ProcessorSeconds(const std::string& process) {
  const std::string stat = ProcFile(process, "stat");
  // The name, in parentheses, may hold blanks.
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  for (int skipped = 1; skipped < kUserTimeField; ++skipped) fields >> field;
  double user = 0;
  double system = 0;
  fields >> user >> system;
  return (user + system) / kTicksPerSecond;
}

}  // namespace kq::bench
