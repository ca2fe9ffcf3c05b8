#include "kq/dorvik/config/qcs/Fixture.h"

namespace kq::dorvik::config::qcs {
namespace {

// A gate that has no queue, and gives the same answer until its `opensAt`th question.
struct PolledGate final : ComObject<IqcsSynchronizedConfiguration> {
  HResult CanClientTransact(int32_t* granted) override {
    *granted = ++questions == opensAt;
    return result;
  }
  HResult ClientTransactionComplete() override {
    ++completions;
    return hresult::kFail;
  }

  int opensAt = 0;
  HResult result = hresult::kOk;
  int questions = 0;
  int completions = 0;
};

TEST(SharedLock, PollsOnceForEachTenMillisecondsOfItsTimeOut) {
  for (const auto& [timeout, questions] : {std::pair(0, 1), {10, 1}, {11, 2}, {200, 20}}) {
    PolledGate gate;
    EXPECT_THROW(SharedLock(gate, timeout), vel::Timeout);
    EXPECT_EQ(gate.questions, questions);
    EXPECT_EQ(gate.completions, 0);
  }
}

TEST(SharedLock, CompletesOnlyWhatWasGranted) {
  PolledGate gate;
  gate.opensAt = 3;
  EXPECT_NO_THROW(SharedLock(gate, 30));
  gate.result = hresult::kAborted;
  EXPECT_EQ(ResultOf([&] { SharedLock(gate, 30); }), hresult::kAborted);
  EXPECT_EQ(gate.questions, 4);
  EXPECT_EQ(gate.completions, 1);
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
