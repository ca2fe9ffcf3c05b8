#include "platform/Time.h"

#include <windows.h>

#include <bit>

#include "platform/windows/SystemFunction.h"

namespace kq::platform {
namespace {

using Clock = void(WINAPI*)(FILETIME*);

// The ordinary clock only moves with the timer interrupt, some 15 ms at a time. Systems before
// Windows 8 have no other.
Clock FinestClock() {
  const Clock precise = FindSystemFunction<decltype(GetSystemTimeAsFileTime)>(
      "KERNEL32.DLL", "GetSystemTimePreciseAsFileTime");
  return precise ? precise : GetSystemTimeAsFileTime;
}

template <class Result, class Input, class NativeResult, class NativeInput>
bool Convert(BOOL(WINAPI* convert)(const NativeInput*, NativeResult*), const Input& input,
             Result& result) {
  const auto nativeInput = std::bit_cast<NativeInput>(input);
  NativeResult nativeResult;
  if (!convert(&nativeInput, &nativeResult)) return false;
  result = std::bit_cast<Result>(nativeResult);
  return true;
}

}  // namespace

uint64_t CurrentFileTime() {
  static const Clock clock = FinestClock();
  FILETIME now;
  clock(&now);
  return std::bit_cast<uint64_t>(now);
}

bool FileTimeToSystemTime(uint64_t fileTime, SystemTime& result) {
  return Convert(::FileTimeToSystemTime, fileTime, result);
}

bool SystemTimeToFileTime(const SystemTime& time, uint64_t& result) {
  return Convert(::SystemTimeToFileTime, time, result);
}

bool FileTimeToLocalFileTime(uint64_t utc, uint64_t& result) {
  return Convert(::FileTimeToLocalFileTime, utc, result);
}

bool LocalFileTimeToFileTime(uint64_t local, uint64_t& result) {
  return Convert(::LocalFileTimeToFileTime, local, result);
}

bool BreakDownLocalTime(int64_t seconds, std::tm& result) {
  return _localtime64_s(&result, &seconds) == 0;
}

bool BreakDownUtcTime(int64_t seconds, std::tm& result) {
  return _gmtime64_s(&result, &seconds) == 0;
}

int64_t MakeLocalTime(std::tm time) { return _mktime64(&time); }

size_t FormatCalendarTime(char* buffer, size_t size, const char* pattern, const std::tm& time) {
  return std::strftime(buffer, size, pattern, &time);
}

}  // namespace kq::platform
