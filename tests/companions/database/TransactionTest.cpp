#include <atomic>
#include <list>
#include <random>
#include <thread>

#include "interfaces/QcsLibraries.h"
#include "kq/dorvik/config/qcs/Fixture.h"
#include "kq/vel/osdep/IntegerToString.h"
#include "support/ChildProcess.h"

namespace kq::dorvik::config::qcs {
namespace {

using test::Arguments;
using test::ChildProcess;
using test::ChildRole;
using vel::osdep::IntegerToString;

bool CanEnter(const Configuration& configuration) {
  try {
    const SharedLock lock(configuration, 20);
    return true;
  } catch (const vel::Timeout&) {
    return false;
  }
}

// Holds the gate over a new process "Theirs", and commits it when told to.
const ChildRole kHolder("GateHolder", [](const Arguments&) {
  Client client;
  const SharedLock lock(client.configuration);
  client.addProcess(u"Theirs");
  test::Say("held");
  if (test::Listen()) client.configuration.commit();
  return 0;
});

using Transactions = OpenDatabase;

TEST_F(Transactions, OnlyTheOutermostLockDiscardsAndHandlesOutlastIt) {
  std::optional<Process> kept;
  std::optional<Process> lost;
  {
    const SharedLock outer(configuration);
    {
      const Configuration second;
      const SharedLock inner(second, 0);
      kept = addProcess(u"Kept");
    }
    configuration.commit();
    kept->setName(u"Renamed");
    lost = addProcess(u"Lost");
  }

  const SharedLock next(configuration);
  addProcess(u"Next");
  configuration.commit();
  EXPECT_EQ(NamesOf(root.getProcesses()), (Names{"Kept", "Next"}));
  EXPECT_EQ(root.findProcess(u"Kept"), *kept);
  EXPECT_EQ(ResultOf([&] { lost->getName(); }), hresult::kNoSuchObject);
  EXPECT_EQ(ResultOf([&] { lost->setName(u"x"); }), hresult::kNoSuchObject);
  EXPECT_EQ(ResultOf([&] { root.addProcess(*lost); }), hresult::kNoSuchObject);
}

TEST_F(Transactions, ARefusalChangesNothingAndSparesTheTransaction) {
  const SharedLock lock(configuration);
  Process process = addProcess(u"P");
  const Process notAProcess(Folder::create(configuration));
  for (const HResult result : {
           ResultOf([&] { root.setProcesses({notAProcess}); }),
           ResultOf([&] { SetU32(process, schema::Process::kFlagA, 1); }),
           ResultOf([&] { notAProcess.getOption(); }),
           ResultOf([&] { Object(configuration, kZeroGuid); }),
       })
    EXPECT_EQ(result, hresult::kInvalidArgument);

  IqcsObject* element = nullptr;
  uint32_t count = 0;
  EXPECT_EQ(root.require().GetReferenceArray(schema::Dorvik::kProcesses, 0, &element, &count),
            hresult::kArrayTooSmall);
  configuration.commit();
  EXPECT_EQ(NamesOf(root.getProcesses()), Names{"P"});
}

TEST_F(Transactions, AnotherThreadSeesOnlyWhatIsCommittedAndCannotInterfere) {
  {
    const SharedLock lock(configuration);
    addProcess(u"Pending");
    std::thread([&] {
      EXPECT_FALSE(CanEnter(configuration));
      EXPECT_TRUE(root.getProcesses().empty());
      EXPECT_EQ(ResultOf([&] { addProcess(u"Intruder"); }), hresult::kGateNotHeld);
      EXPECT_EQ(ResultOf([&] { configuration.commit(); }), hresult::kGateNotHeld);
      EXPECT_EQ(configuration.synchronizedConfiguration().ClientTransactionComplete(),
                hresult::kGateNotHeld);
    }).join();
    configuration.commit();
  }
  EXPECT_EQ(NamesOf(root.getProcesses()), Names{"Pending"});
}

TEST_F(Transactions, AnotherProcessHoldsTheGateUntilItsCommitShows) {
  ChildProcess holder(kHolder);
  ASSERT_EQ(holder.readLine(), "held");
  const uint64_t before = configuration.getChangeStamp();
  EXPECT_FALSE(CanEnter(configuration));
  EXPECT_TRUE(root.getProcesses().empty());
  EXPECT_EQ(configuration.getChangeStamp(), before);

  holder.writeLine("commit");
  const SharedLock lock(configuration);
  EXPECT_EQ(NamesOf(root.getProcesses()), Names{"Theirs"});
  const uint64_t afterTheirs = configuration.getChangeStamp();
  EXPECT_NE(afterTheirs, before);

  configuration.commit();
  addProcess(u"Ours");
  EXPECT_EQ(configuration.getChangeStamp(), afterTheirs);
  configuration.commit();
  EXPECT_NE(configuration.getChangeStamp(), afterTheirs);
}

TEST_F(Transactions, AHolderThatDiesFreesTheGateAndLeavesNothing) {
  std::thread([&] {
    int32_t granted = 0;
    for (int depth = 0; depth < 2; ++depth)
      configuration.synchronizedConfiguration().CanClientTransact(&granted);
    addProcess(u"OfTheThread");
  }).join();

  ChildProcess holder(kHolder);
  ASSERT_EQ(holder.readLine(), "held");
  holder.kill();

  const SharedLock lock(configuration);
  addProcess(u"Ours");
  configuration.commit();
  EXPECT_EQ(NamesOf(root.getProcesses()), Names{"Ours"});
}

// Each of its threads adds a child to P whenever it gets the gate, until all 16 threads have had
// more than ten turns. So one that was starved would time out.
const ChildRole kCrowd("GateCrowd", [](const Arguments& arguments) {
  Client client;
  test::Say("ready");
  test::Listen();

  std::atomic<int> added = 0;
  const auto work = [&](const WideString& name) {
    for (int turn = 0;; ++turn) {
      const SharedLock lock(client.configuration);
      Process process = client.root.findProcess(u"P");
      const uint32_t served = process.getOption();
      if (turn >= 10 && served == 16) return;
      if (turn == 10) process.setOption(served + 1);
      client.add<Monad>(process, name + u'-' + IntegerToString(turn));
      client.configuration.commit();
      ++added;
    }
  };
  {
    std::list<std::jthread> threads;
    for (char16_t letter : {u'a', u'b', u'c', u'd'})
      threads.emplace_back(work, WideString(arguments.at(0)) + letter);
  }
  test::Say(std::to_string(added));
  return 0;
});

TEST_F(Transactions, ACrowdThatNeverPausesTakesTurnsAndLosesNothing) {
  {
    const SharedLock lock(configuration);
    addProcess(u"P");
    configuration.commit();
  }
  std::list<ChildProcess> crowd;
  for (const char* name : {"1", "2", "3", "4"}) crowd.emplace_back(kCrowd, Arguments{name});
  for (ChildProcess& child : crowd) ASSERT_EQ(child.readLine(), "ready");
  for (ChildProcess& child : crowd) child.writeLine("go");

  uint32_t added = 0;
  for (ChildProcess& child : crowd) {
    added += std::stoi(child.readLine().value_or("0"));
    EXPECT_EQ(child.wait(), 0);
  }
  EXPECT_GE(added, 16U * 11);
  EXPECT_EQ(root.findProcess(u"P").getChildren().size(), added);
}

// Each commit adds a numbered process with a variable, and is then announced.
const ChildRole kStream("CommitStream", [](const Arguments&) {
  Client client;
  for (uint32_t number = client.root.getProcesses().size();; ++number) {
    const SharedLock lock(client.configuration);
    const Process process = client.addProcess(IntegerToString(number));
    client.add<Monad>(process, u"M").setClassName(WideString(3000, u'x'));
    client.configuration.commit();
    test::Say(std::to_string(number + 1));
  }
  return 0;
});

using Crashes = NewMachine;

TEST_F(Crashes, LeaveEveryCommitThatReturnedAndNoHalfOfAny) {
  std::minstd_rand random;
  for (int round = 0; round < 12; ++round) {
    ChildProcess writer(kStream);
    std::optional<std::string> announced = writer.readLine();
    ASSERT_TRUE(announced);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));  // The moment.
    writer.kill();
    while (auto line = writer.readLine()) announced = line;

    Client client;
    const SharedLock lock(client.configuration);
    const auto processes = client.root.getProcesses();
    EXPECT_GE(processes.size(), std::stoul(*announced));
    EXPECT_EQ(client.configuration.countObjects(),
              kInitialObjects + uint64_t{2} * processes.size());
    for (const Process& process : processes)
      ASSERT_EQ(Monad(process.findChild(u"M")).getClassName().size(), 3000U);
  }
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
