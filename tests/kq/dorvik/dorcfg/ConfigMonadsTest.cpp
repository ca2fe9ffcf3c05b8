#include <utility>

#include "kq/dorvik/Exceptions.h"
#include "kq/dorvik/dorcfg/Config.h"
#include "kq/dorvik/dorcfg/Fixture.h"
#include "kq/vel/osdep/OSException.h"

namespace kq::dorvik::dorcfg {
namespace {

using security::ACL;

VarData Entry(const char* key, const VarData& value) {
  return DictionaryOf({{VarData(key), value}});
}

// The Tag plug-in wants a Bool here.
VarData BadAttributes() { return DictionaryOf({{VarData(115U), VarData("yes")}}); }
const std::string kBadAttribute =
    "Invalid attributes were supplied to a Monad or Monad class: 115:  The value must be a "
    "Boolean.";

template <class Action>
uint32_t CopiedCode(Action action) {
  try {
    action();
  } catch (const VELExceptionCopy& error) {
    EXPECT_STREQ(error.what(), "unspecified exception");
    EXPECT_TRUE(std::string(error.file()).ends_with("ConfigMonads.cpp"));
    return error.errorCode();
  }
  return 0;
}

class ConfigMonads : public ConfigTest {
 protected:
  void merge(const Vector<WideString>& classNames, const Vector<WideString>& names,
             const Vector<VarData>& attributes, const Vector<ACL>& acls = {}) {
    config->mergeMonads(classNames, names, At("P"), attributes, acls);
  }

  const VarData one = Entry("n", VarData(1U));
  const VarData two = Entry("n", VarData(2U));
};

// Finds the nodes in the configuration's root, and the classes in another root of its own.
class ClassesElsewhere : public Config {
 public:
  explicit ClassesElsewhere(qcs::Dorvik classRoot) : classRoot_(std::move(classRoot)) {}
  const qcs::Dorvik& getClassRoot() const override { return classRoot_; }

 private:
  qcs::Dorvik classRoot_;
};

TEST_F(ConfigMonads, TakeTheirClassesFromTheClassRootAlone) {
  qcs::Dorvik classRoot = [&] {
    const qcs::SharedLock lock(database.configuration);
    qcs::Dorvik other = qcs::Dorvik::create(database.configuration);
    qcs::Class pump = qcs::Class::create(database.configuration);
    pump.setName(u"Pump");
    pump.setLibraryPath(u"sample_plugin.dll");
    other.addClass(pump);
    database.configuration.commit();
    return other;
  }();
  const vel::RefPtr<IConfig2> split(new ClassesElsewhere(classRoot));

  EXPECT_EQ(split->getMonadClasses(), Vector<WideString>{u"Pump"});
  split->newMonad(u"pump", u"V", At("P"), one, false);
  split->modifyMonad(At("P.V"), two, true);
  split->mergeMonads({u"Pump"}, {u"W"}, At("P"), {one}, {});
  EXPECT_EQ(childrenOf("P"), (Names{"V", "W"}));
  EXPECT_EQ(config->getMonadAttributes(At("P.V")), two);

  const std::string missing = "Class not found: This monad class was not found in the database.";
  expectRefusals({
      {[&] { split->newMonad(u"Tag", u"X", At("P"), one, false); }, missing},
      {[&] { config->newMonad(u"Pump", u"X", At("P"), one, false); }, missing},
      {[&] { config->modifyMonad(At("P.V"), one, true); }, missing},
  });
}

TEST_F(ConfigMonads, ListsTheClasses) {
  EXPECT_EQ(config->getMonadClasses(),
            (Vector<WideString>{u"Tag", u"Server", u"Abstract", u"Faulty"}));
}

TEST_F(ConfigMonads, OverwritingKeepsTheNodeWithItsListAndConnections) {
  config->newMonad(u"Tag", u"V", At("P"), one, true);
  EXPECT_EQ(config->getMonadClass(At("P.v")), u"Tag");
  EXPECT_EQ(config->getMonadAttributes(At("P.v")), one);
  config->setACL(At("P.V"), OnlyHost(u"rig"));
  config->newConnection(At("P.Source"), At("P.V"));

  config->newMonad(u"Server", u"v", At("P"), two, true);
  EXPECT_EQ(childrenOf("P"), Names{"V"});
  EXPECT_EQ(config->getMonadClass(At("P.V")), u"Server");
  EXPECT_EQ(config->getMonadAttributes(At("P.V")), two);
  EXPECT_EQ(config->getACL(At("P.V")), OnlyHost(u"rig"));
  EXPECT_NO_THROW(config->deleteConnection(At("P.Source"), At("P.V")));
}

TEST_F(ConfigMonads, ModifyingMergesLevelByLevelOrReplaces) {
  const VarData a("a"), b("b"), c("c"), x("x"), y("y");
  const VarData stored = DictionaryOf(
      {{a, DictionaryOf({{x, VarData(1U)}, {y, VarData(2U)}})}, {b, VarData(3U)}, {c, one}});
  config->newMonad(u"Tag", u"V", At("P"), stored, false);

  config->modifyMonad(At("P.V"), DictionaryOf({{a, Entry("y", VarData(5U))}, {c, x}, {x, two}}),
                      false);
  const VarData merged = DictionaryOf({{a, DictionaryOf({{x, VarData(1U)}, {y, VarData(5U)}})},
                                       {b, VarData(3U)},
                                       {c, x},
                                       {x, two}});
  EXPECT_EQ(config->getMonadAttributes(At("P.V")), merged);

  config->modifyMonad(At("P.V"), VarData("no dictionary"), false);
  EXPECT_EQ(config->getMonadAttributes(At("P.V")), merged);

  config->modifyMonad(At("P.V"), one, true);
  EXPECT_EQ(config->getMonadAttributes(At("P.V")), one);
}

TEST_F(ConfigMonads, MergingUpdatesReplacesAndAppends) {
  config->newFolder(u"Folder", At("P"));
  addMonad("P.Folder", u"Inside");
  addMonad("P", u"Server", u"Server");
  addMonad("P", u"Kept");
  config->setACL(At("P.Kept"), OnlyHost(u"rig"));
  const uint64_t before = objectCount();

  merge({u"Tag", u"Tag", u"tag", u"Tag", u"TAG"}, {u"New", u"Folder", u"kept", u"Server", u"new"},
        {one, one, one, one, two});
  EXPECT_EQ(childrenOf("P"), (Names{"Kept", "New", "Folder", "Server"}));
  EXPECT_EQ(objectCount(), before);
  for (const char* path : {"P.Kept", "P.Folder", "P.Server"}) {
    EXPECT_EQ(config->getMonadClass(At(path)), u"Tag") << path;
    EXPECT_EQ(config->getMonadAttributes(At(path)), one) << path;
  }
  EXPECT_EQ(config->getMonadAttributes(At("P.New")), two);
  EXPECT_EQ(config->getACL(At("P.Kept")), OnlyHost(u"rig"));
}

TEST_F(ConfigMonads, MergingSetsListsAndWritesOnlyWhatDiffers) {
  addMonad("P", u"Old");
  const auto mergeBoth = [&] {
    merge({u"Tag", u"Server"}, {u"Old", u"New"}, {one, two}, {OnlyHost(u"a"), OnlyHost(u"b")});
  };
  mergeBoth();
  EXPECT_EQ(config->getACL(At("P.Old")), OnlyHost(u"a"));
  EXPECT_EQ(config->getACL(At("P.New")), OnlyHost(u"b"));

  const uint64_t stamp = extension.getChangeStamp();
  mergeBoth();
  merge({}, {}, {});
  EXPECT_EQ(extension.getChangeStamp(), stamp);
}

TEST_F(ConfigMonads, ARefusedMergeChangesNothing) {
  config->newFolder(u"A", At("P"));
  addMonad("P", u"V");
  const std::string lengths = kInvalidArgument + "The lists must be of the same length.";
  expectRefusals({
      {[&] {
         merge({u"Tag", u"Tag"}, {u"A", u"B"}, {one, BadAttributes()});
       },
       kBadAttribute},
      {[&] { merge({}, {u"A"}, {one}); }, lengths},
      {[&] {
         merge({u"Tag"}, {u"A", u"B"}, {one});
       },
       lengths},
      {[&] {
         merge({u"Tag", u"Tag"}, {u"A", u"B"}, {one, one}, {ACL()});
       },
       lengths},
      {[&] {
         merge({u"Tag", u"Server"}, {u"B", u"b"}, {one, one});
       },
       kInvalidArgument + "A monad is given with two different classes: b"},
      {[&] { merge({u"Tag"}, {u""}, {one}); }, kInvalidArgument + "Monad name is empty."},
      {[&] { config->mergeMonads({}, {}, At("P.V"), {}, {}); },
       kInvalidArgument + "Parent must be a folder or process"},
  });
}

TEST_F(ConfigMonads, ARefusedOperationOnOneMonadChangesNothing) {
  config->newFolder(u"F", At("P"));
  addMonad("P", u"V");
  expectRefusals({
      {[&] { addMonad("P", u""); }, kInvalidArgument + "Monad name is empty."},
      {[&] { addMonad("", u"W"); },
       kInvalidArgument + "Parent must be a machine relative URL and have at least one component."},
      {[&] { addMonad("P.V", u"W"); }, kInvalidArgument + "Parnet must be a folder or a process."},
      {[&] { addMonad("P", u"W", u"Unknown"); },
       "Class not found: This monad class was not found in the database."},
      {[&] { addMonad("P", u"v"); }, kDuplicate},
      {[&] { config->newMonad(u"Tag", u"F", At("P"), one, true); }, kDuplicate},
      {[&] { config->newMonad(u"Tag", u"W", At("P"), BadAttributes(), false); }, kBadAttribute},
      {[&] { config->modifyMonad(At("P.V"), BadAttributes(), false); }, kBadAttribute},
      {[&] { config->modifyMonad(At("P.F"), one, true); },
       kNonexistent + "An I/O Server was not found at the specified path"},
      {[&] { config->getMonadAttributes(At("P.F")); },
       kNonexistent + "An I/O Server does not exists at the specified path"},
      {[&] { config->getMonadClass(At("P")); },
       kNonexistent + "An I/O Server does not exist at the specified path"},
      {[&] { config->getMonadClass(At("P.W")); }, kNonexistent + "Child node"},
  });
}

TEST_F(ConfigMonads, WhatAPlugInThrowsOutlivesIt) {
  const auto add = [&](const char* failure) {
    return [=, this] { config->newMonad(u"Faulty", u"M", At("P"), VarData(failure), false); };
  };
  EXPECT_EQ(CopiedCode(add("own")), 77U);
  EXPECT_EQ(CopiedCode([&] { merge({u"Faulty"}, {u"M"}, {VarData("own")}); }), 77U);
  EXPECT_EQ(MessageOf<std::bad_alloc>(add("memory")), std::bad_alloc().what());
  EXPECT_EQ(MessageOf<vel::UnexpectedError>(add("other")), "Unexpected Error: standard error");
}

TEST_F(ConfigMonads, ReportsAClassThatCannotServe) {
  addClass(u"Lost", u"lost.dll");
  EXPECT_THROW(addMonad("P", u"M", u"Lost"), vel::osdep::WinError);
  EXPECT_NE(CopiedCode([&] { merge({u"Lost"}, {u"M"}, {one}); }), 0U);
  EXPECT_EQ(CopiedCode([&] { addMonad("P", u"M", u"Abstract"); }), 0x8ABC700E);
  EXPECT_EQ(CopiedCode([&] { merge({u"Abstract"}, {u"M"}, {one}); }), 0x8ABC700E);
  EXPECT_EQ(CopiedCode([&] { merge({u"Unknown"}, {u"M"}, {one}); }), 0x8ABC8002);

  {
    const qcs::SharedLock lock(database.configuration);
    database.root.setClasses({});
    database.configuration.commit();
  }
  EXPECT_EQ(CopiedCode([&] { merge({u"tag"}, {u"M"}, {one}); }), 0x8ABC7022);
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
