#include "kq/dorvik/config/qcs/Fixture.h"
#include "kq/dorvik/config/qcs/PlainObject.h"

namespace kq::dorvik::config::qcs {
namespace {

const security::ACL kStrictACL(true, false);

class Objects : public BehindTheGate {
 protected:
  // Adds 4 objects: P\F\M, and a connection into M.
  Process fillProcess() {
    Process process = addProcess(u"P");
    auto monad = add<Monad>(add<Folder>(process, u"F"), u"M");
    Connection connection = Connection::create(configuration);
    connection.setOwner(monad);
    connection.setSource(QuarnURL(u"\\\\.\\Q\\'a.b'"));
    connection.setSinkPath(QuarnURL(u"x.y"));
    monad.setConnections({connection});
    return process;
  }

  // Adds 2 objects: a setting and a serial port.
  Project fillProject() {
    Project project = root.findProject(u"Default");
    project.setSettings({ClassConfiguration::create(configuration)});
    project.setSerialPorts({SerialPort::create(configuration)});
    project.setProcesses(root.getProcesses());
    return project;
  }

  uint64_t added() const { return configuration.countObjects() - kInitialObjects; }
};

TEST_F(Objects, HaveTheKindOfTheirClass) {
  const std::pair<const char16_t*, uint32_t> kinds[] = {
      {u"F9415CC0-196C", 1},  {u"948640E0-196D", 2}, {u"F7A523BB-196F", 4}, {u"619299C0-1973", 5},
      {u"6FAC02D3-196C", 6},  {u"D2E05ACF-196E", 7}, {u"CE5509E7-1970", 8}, {u"33E1A2DF-196C", 10},
      {u"8D1327E0-1970", 11}, {u"B8EBABE4-196E", 12}};
  for (const auto& [prefix, kind] : kinds) {
    Object object(configuration,
                  vel::Guid(u"{" + WideString(prefix) + u"-11DA-80DA-87B13DD1C8E7}"));
    EXPECT_EQ(object.getKind(), static_cast<ObjectKind>(kind));
    DeleteObject(object);
    EXPECT_EQ(object.getKind(), ObjectKind::Unreadable);
    EXPECT_TRUE(object.getID().isDefault());
    EXPECT_EQ(ResultOf([&] { Node(object).getName(); }), hresult::kInvalidPointer);
  }
  EXPECT_EQ(added(), 0U);
}

TEST_F(Objects, OfAnUnknownClassAreNeitherDeletedNorCopied) {
  const auto stranger = MakeComObject<test::PlainObject>(addProcess(u"P").getInterface());
  stranger->classId = vel::Guid();
  Object object(stranger.get());
  EXPECT_EQ(object.getKind(), ObjectKind::Unknown);
  EXPECT_THROW(DeleteObject(object), Object::TypeError);
  EXPECT_THROW(CopyObject(object, configuration), Object::TypeError);
  EXPECT_EQ(added(), 1U);

  EXPECT_THROW(CopyObject(Node::create(configuration), configuration), Object::TypeError);
  EXPECT_THROW(Object(nullptr), vel::InvalidArgument);
  EXPECT_EQ(MessageOf<vel::NotFound>([&] { configuration.getObject({}); }),
            "Not found: Storage Key");
}

TEST_F(Objects, TakeWhatTheyOwnWithThemAndNothingElse) {
  Process process = fillProcess();
  const Project project = fillProject();
  DeleteObject(process);
  EXPECT_EQ(added(), 2U);
  EXPECT_TRUE(project.getProcesses().empty());
  EXPECT_TRUE(root.getProcesses().empty());

  fillProcess();
  Project second = Project::create(configuration);
  second.setProcesses(root.getProcesses());
  DeleteObject(second);
  EXPECT_EQ(added(), 6U);

  DeleteObject(root);
  EXPECT_EQ(configuration.countObjects(), 0U);
}

TEST_F(Objects, ACopiedProcessHasEveryPropertyAndItsOwnTree) {
  Process source = fillProcess();
  source.setText06(u"06");
  source.setACL(kStrictACL);
  source.setDatabaseA({u"a1", u"a2", u"a3"});
  source.setDatabaseB({u"b1", u"b2", u"b3"});
  source.setTime(1.5);
  source.setDatabaseProduct(u"product");
  source.setText0E(u"0E");
  source.setOption(9);
  source.setRunning(true);
  source.setFlagA(true);
  source.setFlagB(true);
  source.setAttributes(VarData(u"attributes"));
  Monad original(source.findChild(u"F").findChild(u"M"));
  original.setClassName(u"Tag");
  original.setAttributes(VarData(1.0));
  original.setValue0E(VarData(2.0));

  const Process copy(CopyObject(source, configuration));
  DeleteObject(source);
  EXPECT_EQ(added(), 4U);
  EXPECT_EQ(copy.getText06(), u"06");
  EXPECT_EQ(copy.getACL(), kStrictACL);
  EXPECT_EQ(copy.getDatabaseA(), (DatabaseLocation{u"a1", u"a2", u"a3"}));
  EXPECT_EQ(copy.getDatabaseB(), (DatabaseLocation{u"b1", u"b2", u"b3"}));
  EXPECT_EQ(copy.getTime(), 1.5);
  EXPECT_EQ(copy.getDatabaseProduct(), u"product");
  EXPECT_EQ(copy.getText0E(), u"0E");
  EXPECT_EQ(copy.getOption(), 9U);
  EXPECT_TRUE(copy.isRunning() && copy.getFlagA() && copy.getFlagB());
  EXPECT_EQ(copy.getAttributes(), VarData(u"attributes"));

  const Monad monad(copy.findChild(u"F").findChild(u"M"));
  EXPECT_EQ(monad.getPath(), QuarnURL(u"\\\\.\\P\\F\\M"));
  EXPECT_EQ(monad.getClassName(), u"Tag");
  EXPECT_EQ(monad.getAttributes(), VarData(1.0));
  EXPECT_EQ(monad.getValue0E(), VarData(2.0));
  const Connection connection = monad.getConnections().at(0);
  EXPECT_EQ(connection.getOwner(), monad);
  EXPECT_EQ(connection.getSource(), QuarnURL(u"\\\\.\\Q\\'a.b'"));
  EXPECT_EQ(connection.getSinkPath(), QuarnURL(u"x.y"));
}

TEST_F(Objects, ACopiedRootHasItsOwnClassesAndProjects) {
  const SerialPortSettings settings{1,     u"2",  u"3", u"4", 5,  6,  7,     8,     true, 10,
                                    u"11", u"12", 13,   true, 15, 16, u"17", false, 19};
  fillProcess();
  root.setACL(kStrictACL);
  Class tag = root.getClasses().at(0);
  tag.setFlags({u"64bit"});
  tag.setText08(u"08");
  tag.setValue09(9);
  Project source = fillProject();
  source.setInformation({u"1", u"2", u"3"});
  source.setFlag0A(true);
  source.setText10(u"10");
  source.setACL(kStrictACL);
  source.getSettings().at(0).setName(u"setting");
  source.getSettings().at(0).setValue(VarData(true));
  SerialPort port = source.getSerialPorts().at(0);
  port.setPortNumber(3);
  port.setProjectName(u"Default");
  port.saveSettings(settings);
  for (const uint32_t id : {schema::Project::kCredentials, schema::Project::kCredentials2})
    SetVarData(source, id, VarData(id));

  const Dorvik copy(CopyObject(root, configuration));
  EXPECT_EQ(configuration.getRoot(), root);
  DeleteObject(root);
  EXPECT_EQ(added(), 6U);
  EXPECT_EQ(copy.getACL(), kStrictACL);
  EXPECT_TRUE(copy.hasNode(QuarnURL(u"P\\F\\M")));

  tag = copy.getClasses().at(0);
  EXPECT_EQ(tag.getName() + tag.getText08() + tag.getLibraryPath(), u"Tag08Tag.dll");
  EXPECT_EQ(tag.getValue09(), 9U);

  const Project project = copy.findProject(u"Default");
  EXPECT_EQ(project.getInformation(), (DatabaseLocation{u"1", u"2", u"3"}));
  EXPECT_TRUE(project.isActive() && project.getFlag0A());
  EXPECT_EQ(project.getText10(), u"10");
  EXPECT_EQ(project.getACL(), kStrictACL);
  EXPECT_TRUE(project.getProcesses().empty());
  EXPECT_EQ(NamesOf(project.getSettings()), Names{"setting"});
  EXPECT_EQ(project.getSettings().at(0).getValue(), VarData(true));
  port = project.getSerialPorts().at(0);
  EXPECT_EQ(port.getPortNumber(), 3U);
  EXPECT_EQ(port.getProjectName(), u"Default");
  EXPECT_EQ(port.loadSettings(), settings);
  for (const uint32_t id : {schema::Project::kCredentials, schema::Project::kCredentials2})
    EXPECT_EQ(GetVarData(project, id), VarData(id));
}

TEST_F(Objects, OnlyA64BitClassKeepsTheFolderOfItsLibrary) {
  Class plugIn = Class::create(configuration);
  plugIn.setLibraryPath(u"C:\\elsewhere\\Io.dll");
  plugIn.setFlags({u"32BIT"});
  EXPECT_EQ(plugIn.getLibraryPath(), setup::CompanionFolder() + u"\\Io.dll");
  plugIn.setFlags({u"other", u"64Bit"});
  EXPECT_EQ(plugIn.getLibraryPath(), u"C:\\elsewhere\\Io.dll");
}

TEST_F(Objects, FailuresCarryTheErrorInformationOfACalleeThatVouchesForIt) {
  Monad notAMonad(Folder::create(configuration));
  EXPECT_EQ(MessageOf<QCSException>([&] { notAMonad.setClassName(u"Tag"); }),
            "A CqcsException was encountered (0x80070057): What:IqcsObject::SetString Source:qcs "
            "Description:The object has no property 0xB8C0000B of that type.");

  const Monad plain(MakeComObject<test::PlainObject>(notAMonad.getInterface()).get());
  EXPECT_EQ(MessageOf<QCSException>([&] { plain.getClassName(); }),
            "A CqcsException was encountered (0x80070057): What:IqcsObject::GetString");

  EXPECT_STREQ(QCSException("x", MakeHResult(0x0ABC0001)).what(), "x: 0xabc0001");
  EXPECT_EQ(ConfigurationException("x", 7).errorCode(), 42U);
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
