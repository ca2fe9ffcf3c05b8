/*
 * Prints measured figures against their bars as an aligned text table on standard output, and
 * tells whether the required ones hold. The printed verdicts and the result rest on the same
 * comparison, so they can't disagree.
 */
#include "Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kq::bench {
namespace {

bool Reaches(const Row& row, double target) {
  // Equality passes either way: for a cost with a bar of 2, 2 holds and 2.1 doesn't.
  return row.higherIsBetter ? row.measured >= target : row.measured <= target;
}

bool HoldsOrIsJudgedElsewhere(const Row& row) {
  return std::isnan(row.mustReach) || Reaches(row, row.mustReach);
}

}  // namespace

bool PrintTable(const std::vector<Row>& rows) {
  const auto widest =
      std::ranges::max_element(rows, {}, [](const Row& row) { return row.what.size(); });
  const int whatWidth = widest == rows.end() ? 0 : static_cast<int>(widest->what.size());
  std::printf("\n%-*s %10s %10s %10s  %s\n", whatWidth, "what", "measured", "must reach", "aim for",
              "holds");
  for (const Row& row : rows) {
    // NaN compares false with everything, so past this branch such a row would read NO.
    if (std::isnan(row.mustReach)) {
      std::printf("%-*s %10.3g %19s  %s\n", whatWidth, row.what.c_str(), row.measured, "",
                  row.judgedBy.c_str());
      continue;
    }
    const char* verdict = !Reaches(row, row.mustReach) ? "NO"
                          : Reaches(row, row.aimFor)   ? "yes, and its aim"
                                                       : "yes";
    const char* side = row.higherIsBetter ? ">=" : "<=";
    std::printf("%-*s %10.3g %s%8.3g %s%8.3g  %s\n", whatWidth, row.what.c_str(), row.measured,
                side, row.mustReach, side, row.aimFor, verdict);
  }
  std::fflush(stdout);
  // A missed aim doesn't count here, and an empty table gives true.
  return std::ranges::all_of(rows, HoldsOrIsJudgedElsewhere);
}

}  // namespace kq::bench
