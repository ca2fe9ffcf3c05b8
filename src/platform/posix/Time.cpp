#include "platform/Time.h"

#include <time.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/posix/Errno.h"
#include "platform/posix/FileTime.h"

namespace kq::platform {
namespace {

namespace chrono = std::chrono;

constexpr uint16_t kFirstYear = 1601;
constexpr uint16_t kLastYear = 30827;

bool RuntimeServes(int64_t seconds) {
  constexpr chrono::sys_seconds kEnd = chrono::sys_days(chrono::year(3001) / 1 / 1);
  return seconds >= 0 && seconds < kEnd.time_since_epoch().count();
}

uint64_t CurrentZoneOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<uint64_t>(Ticks(chrono::seconds(local.tm_gmtoff)).count());
}

// Here the flag that drops leading zeros is '-', and '#' would change the case of a name.
std::string NativePattern(std::string_view pattern) {
  std::string native;
  for (size_t at = 0; at < pattern.size(); ++at) {
    native += pattern[at];
    if (pattern[at] != '%' || at + 1 == pattern.size()) continue;
    ++at;
    native += pattern[at] == '#' ? '-' : pattern[at];
  }
  return native;
}

}  // namespace

uint64_t CurrentFileTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FileTimeOf(now);
}

bool FileTimeToSystemTime(uint64_t fileTime, SystemTime& result) {
  if (fileTime > INT64_MAX) return Fail(kErrorInvalidParameter);
  const auto moment = kFileTimeEpoch + chrono::floor<chrono::milliseconds>(Ticks(fileTime));
  const auto day = chrono::floor<chrono::days>(moment);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss time(moment - day);
  result = {.year = static_cast<uint16_t>(static_cast<int>(date.year())),
            .month = static_cast<uint16_t>(static_cast<unsigned>(date.month())),
            .dayOfWeek = static_cast<uint16_t>(chrono::weekday(day).c_encoding()),
            .day = static_cast<uint16_t>(static_cast<unsigned>(date.day())),
            .hour = static_cast<uint16_t>(time.hours().count()),
            .minute = static_cast<uint16_t>(time.minutes().count()),
            .second = static_cast<uint16_t>(time.seconds().count()),
            .milliseconds = static_cast<uint16_t>(time.subseconds().count())};
  return true;
}

bool SystemTimeToFileTime(const SystemTime& time, uint64_t& result) {
  if (time.year < kFirstYear || time.year > kLastYear || time.month > 12 || time.day > 31 ||
      time.hour > 23 || time.minute > 59 || time.second > 59 || time.milliseconds > 999)
    return Fail(kErrorInvalidParameter);
  const chrono::year_month_day date = chrono::year(time.year) / time.month / time.day;
  if (!date.ok()) return Fail(kErrorInvalidParameter);
  const Ticks ticks = chrono::sys_days(date) - kFileTimeEpoch + chrono::hours(time.hour) +
                      chrono::minutes(time.minute) + chrono::seconds(time.second) +
                      chrono::milliseconds(time.milliseconds);
  result = static_cast<uint64_t>(ticks.count());
  return true;
}

bool FileTimeToLocalFileTime(uint64_t utc, uint64_t& result) {
  result = utc + CurrentZoneOffset();
  return true;
}

bool LocalFileTimeToFileTime(uint64_t local, uint64_t& result) {
  result = local - CurrentZoneOffset();
  return true;
}

bool BreakDownLocalTime(int64_t seconds, std::tm& result) {
  return RuntimeServes(seconds) && localtime_r(&seconds, &result) != nullptr;
}

bool BreakDownUtcTime(int64_t seconds, std::tm& result) {
  return RuntimeServes(seconds) && gmtime_r(&seconds, &result) != nullptr;
}

int64_t MakeLocalTime(std::tm time) {
  const int64_t seconds = std::mktime(&time);
  return RuntimeServes(seconds) ? seconds : -1;
}

size_t FormatCalendarTime(char* buffer, size_t size, const char* pattern, const std::tm& time) {
  return std::strftime(buffer, size, NativePattern(pattern).c_str(), &time);
}

}  // namespace kq::platform
