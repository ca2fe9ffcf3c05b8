#include "network/sockets/EventLoop.h"

#include <future>

#include <gtest/gtest.h>

#include "companions/network/ScriptedEngine.h"
#include "interfaces/Sockets.h"
#include "network/sockets/Service.h"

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

}  // namespace
}  // namespace kq::net
