#include "Footprint.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace kq::bench {
namespace {

// The unit of /proc's times, which Linux keeps at 100 a second whatever its own tick.
constexpr double kTicksPerSecond = 100;
constexpr double kKibibyte = 1024;
// The fields of /proc/PID/stat after the name, counted from 1: user and system time.
constexpr int kUserTimeField = 12;
// What /proc/PID/clear_refs takes to bring the peak back to what is resident now.
constexpr char kResetPeak = '5';

std::string ProcFile(const std::string& process, const char* name) {
  std::ifstream file("/proc/" + process + '/' + name);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// A field of /proc/PID/status that Linux gives in kB, such as "VmRSS:".
double StatusBytes(const std::string& process, std::string_view field) {
  std::istringstream status(ProcFile(process, "status"));
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stod(line.substr(field.size())) * kKibibyte;
  return 0;
}

}  // namespace

double ResidentBytes(const std::string& process) { return StatusBytes(process, "VmRSS:"); }

double PeakResidentBytes(const std::string& process) { return StatusBytes(process, "VmHWM:"); }

void ResetPeakResidentBytes(const std::string& process) {
  std::ofstream("/proc/" + process + "/clear_refs") << kResetPeak;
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
