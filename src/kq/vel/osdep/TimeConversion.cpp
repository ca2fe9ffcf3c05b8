#include "kq/vel/osdep/TimeConversion.h"

#include <optional>

#include "kq/vel/TimeUnits.h"
#include "kq/vel/exception/Exception.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kLocalTimeRefused{"LocalDateTimeToAbsTime", 44};
constexpr ThrowSite kNoLocalTime{"AbsTimeToString", 104};
constexpr ThrowSite kNoUtcTime{"AbsTimeToString", 143};
constexpr ThrowSite kBadFileTime{"AbsTimeToString", 240};
constexpr ThrowSite kYearTooLate{"AbsTimeToString", 245};
constexpr ThrowSite kNoLocalFileTime{"AbsTimeToString", 260};

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr uint64_t kTicksUntil1904 = 95'616'288'000'000'000;
constexpr int kTmBaseYear = 1900;
constexpr uint16_t kLastYear = 9999;

// A count that has wrapped would pass for some other date, so it is refused.
uint64_t CheckedTicks(AbsTime t) {
  int32_t status = 0;
  const int64_t ticks = AbsTimeToUnitsSinceEpoch(t, Epoch::FileTime, TimeUnit::FileTimeTick,
                                                 Rounding::NearestEven, &status);
  if (status != 0) ThrowOutOfRange(t.isNegative() ? kBadFileTime : kYearTooLate);
  if (ticks < 0) ThrowOutOfRange(kBadFileTime);
  return static_cast<uint64_t>(ticks);
}

uint64_t LocalTicks(AbsTime t) {
  uint64_t local = 0;
  if (!platform::FileTimeToLocalFileTime(CheckedTicks(t), local)) ThrowOutOfRange(kNoLocalFileTime);
  return local;
}

SystemTime TicksToSystemTime(uint64_t ticks) {
  SystemTime time;
  if (!platform::FileTimeToSystemTime(ticks, time)) ThrowOutOfRange(kBadFileTime);
  return time;
}

std::tm TicksToTm(uint64_t ticks) {
  const SystemTime time = TicksToSystemTime(ticks);
  if (time.year > kLastYear) ThrowOutOfRange(kYearTooLate);
  return SystemTimeToTm(time);
}

std::optional<AbsTime> TimeFromRuntime(const std::tm& local) {
  const int64_t seconds = platform::MakeLocalTime(local);
  if (seconds < 1) return std::nullopt;
  return TimeTToAbsTime(seconds);
}

std::optional<std::tm> LocalTmFromRuntime(int64_t seconds) {
  std::tm local{};
  if (!platform::BreakDownLocalTime(seconds, local)) return std::nullopt;
  return local;
}

}  // namespace

AbsTime GetCurrentAbsTime() { return FileTimeTicksToAbsTime(platform::CurrentFileTime()); }

AbsTime FileTimeTicksToAbsTime(uint64_t ticks) {
  const auto since1904 = static_cast<int64_t>(ticks - kTicksUntil1904);
  const auto rest = static_cast<double>(since1904 % kTicksPerSecond);
  return AbsTime(since1904 / kTicksPerSecond) + DoubleToAbsTime(rest / kTicksPerSecond);
}

AbsTime FileTimeToAbsTime(FileTime time) { return FileTimeTicksToAbsTime(time.ticks()); }

int64_t AbsTimeToTimeT(AbsTime t, bool roundToNearest) {
  return AbsTimeToUnitsSinceEpoch(t, Epoch::TimeT, TimeUnit::Second,
                                  roundToNearest ? Rounding::NearestEven : Rounding::TowardZero);
}

AbsTime TimeTToAbsTime(int64_t seconds) {
  AbsTime t(seconds);
  ConvertEpoch(EpochDirection::FromEpoch, Epoch::TimeT, t);
  return t;
}

AbsTime LocalDateTimeToAbsTime(const std::tm& local) {
  if (const auto t = TimeFromRuntime(local)) return *t;
  ThrowOutOfRange(kLocalTimeRefused);
}

AbsTime LocalSystemTimeToAbsTime(const SystemTime& local, bool useRuntime) {
  if (useRuntime) {
    if (const auto t = TimeFromRuntime(SystemTimeToTm(local)))
      return *t + DoubleToAbsTime(local.milliseconds / 1000.0);
  }
  uint64_t ticks = 0;
  uint64_t utc = 0;
  if (!platform::SystemTimeToFileTime(local, ticks) ||
      !platform::LocalFileTimeToFileTime(ticks, utc))
    ThrowOutOfRange();
  return FileTimeTicksToAbsTime(utc);
}

int32_t DayOfYear(uint16_t day, uint16_t month, uint16_t year) {
  constexpr int32_t kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (month < 1 || month > 12) ThrowOutOfRange();
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return kDaysBefore[month - 1] + day - 1 + (leap && month > 2 ? 1 : 0);
}

std::tm SystemTimeToTm(const SystemTime& time) {
  std::tm result{};
  result.tm_sec = time.second;
  result.tm_min = time.minute;
  result.tm_hour = time.hour;
  result.tm_mday = time.day;
  result.tm_mon = time.month - 1;
  result.tm_year = time.year - kTmBaseYear;
  result.tm_wday = time.dayOfWeek;
  result.tm_yday = DayOfYear(time.day, time.month, time.year);
  result.tm_isdst = -1;
  return result;
}

SystemTime TmToSystemTime(const std::tm& time) {
  return {.year = static_cast<uint16_t>(time.tm_year + kTmBaseYear),
          .month = static_cast<uint16_t>(time.tm_mon + 1),
          .dayOfWeek = static_cast<uint16_t>(time.tm_wday),
          .day = static_cast<uint16_t>(time.tm_mday),
          .hour = static_cast<uint16_t>(time.tm_hour),
          .minute = static_cast<uint16_t>(time.tm_min),
          .second = static_cast<uint16_t>(time.tm_sec),
          .milliseconds = 0};
}

std::tm LocalTimeOf(int64_t seconds) {
  if (const auto local = LocalTmFromRuntime(seconds)) return *local;
  ThrowOutOfRange(kNoLocalTime);
}

std::tm UtcTimeOf(int64_t seconds) {
  std::tm utc{};
  if (!platform::BreakDownUtcTime(seconds, utc)) ThrowOutOfRange(kNoUtcTime);
  return utc;
}

std::tm FileTimeToTm(FileTime time) { return TicksToTm(time.ticks()); }

std::tm AbsTimeToUtcTm(AbsTime t) { return TicksToTm(CheckedTicks(t)); }

std::tm AbsTimeToLocalTmWin32(AbsTime t) { return TicksToTm(LocalTicks(t)); }

std::tm AbsTimeToLocalTm(AbsTime t, bool roundToNearest) {
  // Truncating toward 1970 would move the last second of 1969 into the next year.
  const int64_t seconds = AbsTimeToTimeT(roundToNearest ? t : AbsTime(t.high), roundToNearest);
  if (const auto local = LocalTmFromRuntime(seconds)) return *local;
  return AbsTimeToLocalTmWin32(t);
}

SystemTime AbsTimeToLocalSystemTime(AbsTime t, bool useRuntime) {
  if (useRuntime) {
    // Both parts come from one split, so they agree on the second in which the fraction lies.
    const AbsTime second(AbsTimeSecondsPart(t));
    if (const auto local = LocalTmFromRuntime(AbsTimeToTimeT(second, false))) {
      SystemTime time = TmToSystemTime(*local);
      time.milliseconds = static_cast<uint16_t>(AbsTimeFractionPart(t) * 1000);
      return time;
    }
  }
  return TicksToSystemTime(LocalTicks(t));
}

}  // namespace kq::vel::osdep
