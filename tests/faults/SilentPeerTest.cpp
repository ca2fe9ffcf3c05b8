#include "network/wire/Settings.h"
#include "support/WirePeer.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

using SilentPeer = SystemTest;

// A peer that greets, subscribes and then says no more.
WirePeer Silent(asio::io_context& context, uint16_t port) {
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::address_v4::loopback(), port});
  WirePeer peer(std::move(socket));
  peer.send(wire::Hello());
  peer.send(wire::Open{1, false, true, 0, vel::WideString(uR"(\\anywhere\plant\level)")});
  return peer;
}

// The library says that it is alive when it has nothing else to send, so a program that only
// listens is never taken for one that has gone, while a peer that is silent is.
TEST_F(SilentPeer, IsDismissedWhileTheLibraryThatOnlyListensIsNot) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  asio::io_context context;
  WirePeer silent = Silent(context, engine_.port());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitUntil([&] {
    while (silent.fromEngine()) continue;
    return silent.ended();
  }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, wire::kClientSilenceLimit);

  Write(Writer(kLevel), 1);
  EXPECT_EQ(recorder.nextNumber(), 1);
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

}  // namespace
}  // namespace kq::test
