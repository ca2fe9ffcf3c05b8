#pragma once

#include <string>
#include <vector>

namespace kq::bench {

// A figure and the two that it is held against. For a figure that is to be low, such as a cost,
// `higherIsBetter` is false and it holds when it is at most the figure to reach. A figure whose bar
// only another measurement can give has NaN for both, and says which in `judgedBy`.
struct Row {
  std::string what;
  double measured;
  double mustReach;
  double aimFor;
  bool higherIsBetter;
  std::string judgedBy = {};
};

// Prints the rows, and whether each holds and reaches its aim. True when all hold.
bool PrintTable(const std::vector<Row>& rows);

}  // namespace kq::bench
