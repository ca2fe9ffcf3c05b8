#include "Relay.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <asio/connect.hpp>
#include <asio/write.hpp>

#include "Timing.h"
#include "Workload.h"
#include "support/System.h"

namespace kq::bench {
namespace {

using asio::ip::tcp;

constexpr std::string_view kListens = "hoskel-relay listens on ";
// A writer of doubles gathers this much before it sends, as a buffered stream of the C library
// does; the reader takes as much as has come.
constexpr std::size_t kGathered = 4 * 1024;
constexpr std::size_t kChunk = 64 * 1024;

uint16_t PortOf(const std::optional<std::string>& line) {
  if (!line || !line->starts_with(kListens)) throw std::runtime_error("hoskel-relay didn't start");
  return static_cast<uint16_t>(std::stoul(line->substr(kListens.size())));
}

void Dial(tcp::socket& socket, uint16_t port) {
  socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
  socket.set_option(tcp::no_delay(true));
}

}  // namespace

RelayLink::RelayLink() : relay_(test::BuiltProgram("hoskel-relay")) {
  const uint16_t port = PortOf(relay_.readLine());
  // The relay takes the first that it accepts as the writer.
  Dial(writer_, port);
  Dial(reader_, port);
  reading_ = std::thread([this] { read(); });
}

// Takes each double as it comes, as a subscriber's callback does, before it counts its bytes.
void RelayLink::read() {
  std::vector<char> bytes(kChunk);
  std::size_t carried = 0;  // of a double that is yet to come whole
  asio::error_code failure;
  for (;;) {
    const std::size_t count = reader_.read_some(asio::buffer(bytes) + carried, failure);
    if (failure) return;
    const std::size_t whole = (carried + count) / sizeof(double) * sizeof(double);
    for (std::size_t offset = 0; offset < whole; offset += sizeof(double)) {
      double value = 0;
      std::memcpy(&value, bytes.data() + offset, sizeof value);
      benchmark::DoNotOptimize(value);
    }
    carried = carried + count - whole;
    std::memmove(bytes.data(), bytes.data() + whole, carried);
    received_.add(whole);
  }
}

RelayLink::~RelayLink() {
  asio::error_code ignored;
  writer_.shutdown(tcp::socket::shutdown_both, ignored);
  reading_.join();
}

void RelayLink::send(const void* bytes, std::size_t size) {
  asio::write(writer_, asio::buffer(bytes, size));
  sent_ += size;
}

void RelayLink::awaitAll() {
  if (!received_.waitFor(sent_)) throw std::runtime_error("the relay lost bytes");
}

double RelayLink::medianMicroseconds() {
  std::vector<double> micros;
  for (int ping = 0; ping < kPings; ++ping) {
    const double value = ping;
    micros.push_back(MicrosecondsFor([&] {
      send(&value, sizeof value);
      awaitAll();
    }));
  }
  return Median(micros);
}

double RelayLink::doublesPerSecond() {
  std::array<double, kGathered / sizeof(double)> gathered{};
  const double seconds = SecondsFor([&] {
    for (uint64_t value = 0; value < kStreamValues; value += gathered.size()) {
      std::ranges::generate(gathered, [next = double(value)]() mutable { return next++; });
      send(gathered.data(), sizeof gathered);
    }
    awaitAll();
  });
  return static_cast<double>(kStreamValues) / seconds;
}

double RelayLink::bytesPerSecond() {
  const std::vector<double> array(kArrayElements, 0.5);
  const double seconds = SecondsFor([&] {
    for (int sent = 0; sent < kArrays; ++sent) send(array.data(), kArrayBytes);
    awaitAll();
  });
  return static_cast<double>(kArrays * kArrayBytes) / seconds;
}

}  // namespace kq::bench
