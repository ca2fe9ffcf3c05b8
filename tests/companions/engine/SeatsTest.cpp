#include <gtest/gtest.h>

#include <vector>

#include "engine/server/Seats.h"

namespace kq::engine {
namespace {

size_t SeatsTaken(Seats& seats, std::vector<Seats::Seat>& held) {
  constexpr size_t kEnough = 1000;
  while (held.size() < kEnough) {
    std::optional<Seats::Seat> seat = seats.take();
    if (!seat) break;
    held.push_back(std::move(*seat));
  }
  return held.size();
}

TEST(Seats, LeaveTheReserveOfTheDescriptorLimit) {
  const struct {
    std::optional<uint64_t> descriptors;
    size_t seats;
  } cases[] = {
      {std::nullopt, 1000},            // No limit: as many as are asked for.
      {1024, 1024 - Seats::kReserve},  // A common limit.
      {Seats::kReserve + 1, 1},        // The least that leaves the whole reserve.
      {Seats::kReserve, 1},            // However low the limit, one.
      {0, 1},
  };
  for (const auto& [descriptors, count] : cases) {
    Seats seats(descriptors);
    std::vector<Seats::Seat> held;
    EXPECT_EQ(SeatsTaken(seats, held), count) << descriptors.value_or(0);
  }
}

TEST(Seats, AreFreedByTheirHoldersAndOutliveTheirCounter) {
  std::vector<Seats::Seat> held;
  {
    Seats seats(Seats::kReserve + 2);
    ASSERT_EQ(SeatsTaken(seats, held), 2U);
    held.pop_back();
    EXPECT_EQ(SeatsTaken(seats, held), 2U);
  }
  held.clear();
}

}  // namespace
}  // namespace kq::engine
