#include <list>
#include <random>
#include <stdexcept>
#include <thread>

#include "kq/dorvik/dorcfg/Fixture.h"
#include "support/ChildProcess.h"

namespace kq::dorvik::dorcfg {
namespace {

using test::ChildProcess;
using Transactions = ConfigTest;

WideString Wide(const std::string& text) { return WideString(text.c_str()); }

VarData Count(uint32_t count) { return DictionaryOf({{VarData("count"), VarData(count)}}); }

uint32_t CountOf(IConfig2& config, const std::string& path) {
  return config.getMonadAttributes(At(path)).find(VarData("count")).toUInt32();
}

TEST_F(Transactions, CommitTogetherAtTheOutermostEnd) {
  const uint64_t stamp = extension.getChangeStamp();
  extension.transact([&] {
    config->newFolder(u"F", At("P"));
    extension.transact([&] { addMonad("P.F", u"V"); });
    EXPECT_THROW(config->getMonadClass(At("P.Missing")), vel::NonexistentException);
    EXPECT_EQ(childrenOf("P.F"), Names{"V"});
    EXPECT_EQ(extension.getChangeStamp(), stamp);
  });
  EXPECT_NE(extension.getChangeStamp(), stamp);
  EXPECT_TRUE(database.root.hasNode(At("P.F.V")));
}

TEST_F(Transactions, CommitNothingAfterAFailureEvenIfItWasCaught) {
  addMonad("P", u"V");
  const auto throwing = [&] {
    config->deleteNode(At("P.V"));
    throw std::runtime_error("given up");
  };
  const auto catching = [&] {
    EXPECT_ANY_THROW(
        config->setACLs(At("P"), {u"V", u"Missing"}, {OnlyHost(u"a"), OnlyHost(u"b")}));
    addMonad("P", u"W");
  };
  expectRefusals({
      {[&] { extension.transact(throwing); }, "given up"},
      {[&] { extension.transact(catching); },
       kInvalidOperation + "An operation of the transaction has failed."},
  });
  addMonad("P", u"X");
  EXPECT_EQ(childrenOf("P"), (Names{"V", "X"}));
}

constexpr int kProcesses = 4;
constexpr int kThreads = 4;
constexpr int kRounds = 10;

// Its threads share one Config. Each creates variables of its own, and counts them in P.Counter.
const test::ChildRole kCreator("ConfigCreator", [](const test::Arguments& arguments) {
  const vel::RefPtr<IConfig2> config = OpenConfig();
  test::Say("ready");
  test::Listen();
  std::vector<std::jthread> threads;
  threads.reserve(kThreads);
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string name = arguments[0] + '_' + std::to_string(thread * kRounds + round);
        config->newMonad(u"Tag", Wide(name), At("P.F"), Count(0), false);
        ExtensionOf(*config).transact([&] {
          config->modifyMonad(At("P.Counter"), Count(CountOf(*config, "P.Counter") + 1), true);
        });
      }
    });
  }
  return 0;
});

TEST_F(Transactions, ManyThreadsOfManyProcessesLoseNothing) {
  config->newFolder(u"F", At("P"));
  config->newMonad(u"Tag", u"Counter", At("P"), Count(0), false);
  const uint64_t stamp = extension.getChangeStamp();

  std::list<ChildProcess> creators;
  for (int i = 0; i < kProcesses; ++i)
    creators.emplace_back(kCreator, test::Arguments{std::to_string(i)});
  for (ChildProcess& creator : creators) ASSERT_EQ(creator.readLine(), "ready");
  for (ChildProcess& creator : creators) creator.writeLine("go");
  for (ChildProcess& creator : creators) EXPECT_EQ(creator.wait(), 0);

  constexpr uint32_t kTotal = kProcesses * kThreads * kRounds;
  EXPECT_EQ(childrenOf("P.F").size(), kTotal);
  EXPECT_EQ(CountOf(*config, "P.Counter"), kTotal);
  EXPECT_NE(extension.getChangeStamp(), stamp);
}

constexpr uint32_t kBatch = 8;

// Step n creates P.Vn and stores n in all of P.B0, P.B1... with one operation, and is reported once
// that has returned.
void RunStep(IConfig2& config, uint32_t step) {
  Vector<WideString> classNames;
  Vector<WideString> names;
  Vector<VarData> attributes;
  for (uint32_t i = 0; i <= kBatch; ++i) {
    classNames.push_back(u"Tag");
    names.push_back(Wide(i < kBatch ? 'B' + std::to_string(i) : 'V' + std::to_string(step)));
    attributes.push_back(Count(step));
  }
  config.mergeMonads(classNames, names, At("P"), attributes, {});
}

const test::ChildRole kWriter("ConfigWriter", [](const test::Arguments&) -> int {
  const vel::RefPtr<IConfig2> config = OpenConfig();
  for (uint32_t step = CountOf(*config, "P.B0") + 1;; ++step) {
    RunStep(*config, step);
    test::Say(std::to_string(step));
  }
});

// Kills a writer at some moment after its first step, and gives the last step that it reported.
uint32_t KillAWriter(std::chrono::microseconds delay) {
  ChildProcess writer(kWriter);
  std::string last = writer.readLine().value();
  std::this_thread::sleep_for(delay);
  writer.kill();
  while (const auto line = writer.readLine()) last = *line;
  return std::stoul(last);
}

// Nobody else keeps the database open, so each opening has to recover it.
using KilledWriter = qcs::NewMachine;

TEST_F(KilledWriter, LeavesAllThatReturnedAndNoHalfOfAnything) {
  OpenConfig()->newProcess(u"P", false, false, {}, false, {}, {}, 0, false);
  RunStep(*OpenConfig(), 0);
  const uint64_t initialObjects = qcs::Configuration().countObjects();

  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 20; ++round) {
    const uint32_t reported = KillAWriter(std::chrono::microseconds(random() % 20000));

    const vel::RefPtr<IConfig2> config = OpenConfig();
    const uint32_t stored = CountOf(*config, "P.B0");
    ASSERT_TRUE(stored == reported || stored == reported + 1) << stored << ", " << reported;
    for (uint32_t i = 1; i < kBatch; ++i)
      ASSERT_EQ(CountOf(*config, "P.B" + std::to_string(i)), stored);
    for (uint32_t i = 0; i <= stored; ++i)
      ASSERT_EQ(CountOf(*config, "P.V" + std::to_string(i)), i);
    ASSERT_EQ(qcs::Configuration().countObjects(), initialObjects + stored);
  }
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
