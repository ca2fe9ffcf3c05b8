/*
 * Runs the machine's set-up in six processes at once, then repeats it, and later aims it at a
 * folder without the binaries. The child processes play the role registered below, and the tests
 * read the resulting configuration back through a new Client.
 */
#include "setup/SetUp.h"

#include <list>

#include "kq/dorvik/config/qcs/Fixture.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace kq::dorvik::config::qcs {
namespace {

const test::ChildRole kInstaller("SetUpMachine", [](const test::Arguments&) {
  // This goes out before the wait, so the parent can hold all six here and then release them
  // together.
  test::Say("ready");
  test::Listen();
  setup::SetUpMachine();
  return 0;
});

TEST(SetUpMachine, DoesItsWorkOnceHoweverManyRunIt) {
  std::list<test::ChildProcess> installers;
  for (int i = 0; i < 6; ++i) installers.emplace_back(kInstaller);
  for (auto& installer : installers) ASSERT_EQ(installer.readLine(), "ready");
  for (auto& installer : installers) installer.writeLine("go");
  for (auto& installer : installers) EXPECT_EQ(installer.wait(), 0);

  const Client client;
  // Taken once the six have ended, so an equal stamp after one more run shows that the run changed
  // nothing.
  const uint64_t stamp = client.configuration.getChangeStamp();
  setup::SetUpMachine();
  EXPECT_EQ(client.configuration.getChangeStamp(), stamp);
  EXPECT_EQ(client.configuration.countObjects(), 3U);
  EXPECT_EQ(NamesOf(client.root.getProjects()), Names{"Default"});
  EXPECT_EQ(NamesOf(client.root.getClasses()), Names{"Tag"});
}

TEST(SetUpMachine, FollowsTheBinariesWhenTheyHaveMoved) {
  setup::SetUpMachine();
  const test::TempFolder empty;
  const std::string message =
      MessageOf<QCSException>([&] { setup::SetUpMachine(WideString(empty.path())); });
  EXPECT_TRUE(message.starts_with("qcs and qcsutils can't be loaded from ")) << message;
  EXPECT_THROW(Client(), QCSException);

  // The failed run left no usable configuration; a run with the default folder restores it.
  setup::SetUpMachine();
  EXPECT_EQ(Client().root.getClasses().at(0).getLibraryPath(),
            setup::CompanionFolder() + u"\\Tag.dll");
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
