#include "kq/dorvik/dorcfg/Fixture.h"
#include "kq/vel/Serialization.h"
#include "security/Principals.h"

namespace kq::dorvik::dorcfg {
namespace {

using ConfigProjects = ConfigTest;

template <class Interface>
using Counted = vel::RefCountedImplementation<Interface, vel::RefCountedThreadSafePolicy>;

struct Pin : Counted<ICredentials> {
  explicit Pin(uint32_t number = 0) : number(number) {}
  uint32_t serializedSize() const override { return sizeof number; }
  void serialize(uint8_t*& cursor, const uint8_t* end) const override {
    vel::Serialize(number, cursor, end);
  }
  void deserialize(const uint8_t*& cursor, const uint8_t* end) override {
    number = vel::Deserialize<uint32_t>(cursor, end);
  }
  uint32_t number;
};

struct PinCreator : Counted<qcs::ICredentialsCreator> {
  void createCredentials(vel::RefPtr<ICredentials>& credentials) override {
    credentials = vel::RefPtr<ICredentials>(new Pin);
  }
  void defaultCreator(vel::RefPtr<ICredentialsCreator>& creator, uint32_t /*reserved*/) override {
    creator = vel::RefPtr<ICredentialsCreator>(this);
  }
};

TEST_F(ConfigProjects, ANewProjectIsOpenToEveryoneAndLaterCallsUpdateIt) {
  config->newProject(u"Rig", true, {u"m", u"name", u"folder"});
  const qcs::Project project = database.root.findProject(u"Rig");
  security::ACL expected;
  expected.setACE(security::ACE({}, security::kEveryoneGuid, {3, 0}));
  EXPECT_EQ(project.getACL(), expected);
  EXPECT_TRUE(project.isActive());
  EXPECT_EQ(config->getActiveProject(), u"Default");

  const DatabaseLocation other{u"m2", u"name2", u"folder2"};
  config->newProject(u"RIG", false, other);
  EXPECT_EQ(NamesOf(database.root.getProjects()), (Names{"Default", "Rig"}));
  EXPECT_EQ(project.getInformation(), other);
  EXPECT_FALSE(project.isActive());
}

TEST_F(ConfigProjects, TheChosenProjectIsTheOnlyActiveOne) {
  config->newProject(u"Second", true, {});
  config->newProject(u"Third", false, {});
  for (int round = 0; round < 2; ++round) {
    config->setProject(u"third");
    EXPECT_EQ(config->getActiveProject(), u"Third");
  }
}

TEST_F(ConfigProjects, RenamesAndDeletesButSparesTheProcesses) {
  const uint64_t before = objectCount();
  config->setProjectProcesses(u"Default", {u"P"});
  config->setProjectSetting(u"Default", u"Colour", VarData(1U));
  config->moveProject(u"default", u"Plant");
  EXPECT_EQ(config->getActiveProject(), u"Plant");

  config->deleteProject(u"Plant");
  EXPECT_EQ(objectCount(), before - 1);
  EXPECT_TRUE(config->processExists(u"P"));
  expectRefusals(
      {{[&] { config->getActiveProject(); }, kNonexistent + "No Active Project was found"}});
}

TEST_F(ConfigProjects, ReplacesTheListOfProcesses) {
  addProcess(u"Q");
  const qcs::Project project = database.root.findProject(u"Default");
  config->setProjectProcesses(u"Default", {u"q", u"P"});
  EXPECT_EQ(NamesOf(project.getProcesses()), (Names{"Q", "P"}));
  config->setProjectProcesses(u"Default", {});
  EXPECT_EQ(NamesOf(project.getProcesses()), Names{});
}

TEST_F(ConfigProjects, AddsOrReplacesASetting) {
  config->setProjectSetting(u"Default", u"Colour", VarData(1U));
  config->setProjectSetting(u"Default", u"Size", VarData(2U));
  config->setProjectSetting(u"Default", u"COLOUR", VarData("red"));
  const auto settings = database.root.findProject(u"Default").getSettings();
  ASSERT_EQ(NamesOf(settings), (Names{"Colour", "Size"}));
  EXPECT_EQ(settings[0].getValue(), VarData("red"));
  EXPECT_EQ(settings[1].getValue(), VarData(2U));
}

TEST_F(ConfigProjects, KeepsTwoSetsOfCredentialsApart) {
  config->setProjectCredentials(u"Default", Pin(11));
  config->setProjectCredentials2(u"Default", Pin(22));
  const CredentialsFactory factory{vel::RefPtr<qcs::ICredentialsCreator>(new PinCreator)};
  EXPECT_EQ(static_cast<Pin&>(*config->getProjectCredentials(u"Default", factory)).number, 11U);
  EXPECT_EQ(static_cast<Pin&>(*config->getProjectCredentials2(u"Default", factory)).number, 22U);
}

TEST_F(ConfigProjects, ChangesNothingWhenRefused) {
  expectRefusals({
      {[&] { config->setProject(u"X"); },
       kNonexistent + "Could not find this project in the database"},
      {[&] { config->deleteProject(u"X"); }, kNonexistent + "Project \"X\""},
      {[&] { config->moveProject(u"Default", u"DEFAULT"); },
       kDuplicate + ": A project with the new name already exists."},
      {[&] {
         config->setProjectProcesses(u"Default", {u"P", u"X"});
       },
       kNonexistent + "Process \"X\""},
  });
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
