#include "network/sockets/EventLoop.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "companions/network/ScriptedEngine.h"
#include "interfaces/Sockets.h"
#include "network/sockets/Service.h"
#include "support/ChildProcess.h"
#include "support/System.h"
#include "support/Wait.h"

namespace kq::net {
namespace {

struct NoStandardException {};

// Throws from each of its calls but the last.
class ThrowingHandler final : public EngineSocketHandler {
 public:
  void onConnected() override { throw NoStandardException(); }
  void onMessage(const wire::EngineMessage&) override { throw NoStandardException(); }
  void onLost(wire::Fault fault) override { lost.set_value(fault); }

  std::promise<wire::Fault> lost;
};

// Nothing that a task or a handler throws, of whatever type, gets past the loop.
TEST(EventLoop, AnExceptionOfAnyTypeEndsOnlyItsTaskOrItsConnection) {
  test::ScriptedEngine engine;
  ComPtr<IUnknown> object;
  ASSERT_TRUE(NewQuarnSession(object.put()));
  ComPtr<ISession> session;
  ASSERT_EQ(Query(*object, session), hresult::kOk);
  const std::shared_ptr<EventLoop> loop = session->newLoop();

  std::promise<void> ran;
  loop->post([] { throw NoStandardException(); });
  loop->post([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(test::kDeadline), std::future_status::ready);

  ThrowingHandler handler;
  std::shared_ptr<EngineSocket> connection;
  loop->post([&] { connection = loop->connect(u".", handler); });
  std::future<wire::Fault> lost = handler.lost.get_future();
  engine.accept();
  ASSERT_EQ(lost.wait_for(test::kDeadline), std::future_status::ready);
  EXPECT_EQ(lost.get(), wire::Fault::Disconnected);
  loop->stop();
  connection->close();
}

std::atomic<uint64_t> turns = 0;

void Turn(EventLoop& loop) {
  ++turns;
  loop.post([&loop] { Turn(loop); });
}

// Ends with a loop that runs a task again and again, and that it never stops. An exit handler of
// its own, set before the loop was made, comes after those of the library and finds the loop still.
const test::ChildRole kEnder("LoopEnder", [](const test::Arguments&) -> int {
  constexpr int kMoving = 3;
  std::atexit([] {
    const uint64_t before = turns;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::_Exit(turns == before ? EXIT_SUCCESS : kMoving);
  });
  ComPtr<IUnknown> object;
  ComPtr<ISession> session;
  if (!NewQuarnSession(object.put()) || Query(*object, session) != hresult::kOk) return 1;
  // Kept for ever, so that nothing stops it.
  EventLoop& loop = **new std::shared_ptr<EventLoop>(session->newLoop());
  loop.post([&loop] { Turn(loop); });
  if (!test::WaitUntil([] { return turns > 0; })) return 1;
  std::exit(EXIT_SUCCESS);
});

// Or the loop's thread would go on while the runtime destroys what its sockets need.
TEST(EventLoop, TheEndOfTheProcessHaltsTheLoopsThatRemain) {
  if (test::IsWindows()) GTEST_SKIP() << "the system ends the other threads before it goes";
  test::ChildProcess ender(kEnder);
  EXPECT_EQ(ender.wait(), EXIT_SUCCESS);
}

}  // namespace
}  // namespace kq::net
