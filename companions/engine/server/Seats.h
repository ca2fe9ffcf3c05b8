#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace kq::engine {

// The connections that the engine takes in at once. Where the system limits descriptors, a reserve
// stays for the engine's own work: its listeners and loop, the database, name lookups, and a
// sanitizer's report. A newcomer beyond the limit waits in the system's queue. It belongs to the
// loop's thread, as do the seats, which may outlive it.
class Seats {
 public:
  // Each connection holds one for as long as it has its socket.
  class Seat {
   public:
    Seat(Seat&&) noexcept = default;
    // It would give up the seat that it overwrote without a word.
    Seat& operator=(Seat&&) = delete;
    ~Seat() {
      if (taken_) --*taken_;
    }

   private:
    friend class Seats;
    explicit Seat(std::shared_ptr<uint64_t> taken) : taken_(std::move(taken)) { ++*taken_; }

    std::shared_ptr<uint64_t> taken_;
  };

  // The descriptors that the engine keeps for itself, from a limit of `descriptors`. Its own use
  // is about sixteen, and a report or a lookup briefly needs a few more.
  static constexpr uint64_t kReserve = 32;

  // No limit when `descriptors` is nothing. At least one seat, however low the limit.
  explicit Seats(std::optional<uint64_t> descriptors);

  // Nothing while every seat is taken.
  std::optional<Seat> take();

 private:
  std::optional<uint64_t> count_;
  std::shared_ptr<uint64_t> taken_ = std::make_shared<uint64_t>(0);
};

}  // namespace kq::engine
