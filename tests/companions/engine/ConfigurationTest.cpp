#include <set>

#include "companions/engine/Fixture.h"
#include "kq/vel/osdep/CodePage.h"
#include "network/wire/Codec.h"
#include "security/Principals.h"
#include "support/Bytes.h"

namespace kq::test {
namespace {

using security::AccessRights;
using security::ACL;

class EngineConfiguration : public EngineTest {
 protected:
  void transact(const std::function<void()>& action) { ExtensionOf(*config_).transact(action); }

  void grantEveryone(const char16_t* node, uint32_t rights) {
    ACL acl;
    acl.setACE({vel::Guid(), security::kEveryoneGuid, AccessRights(rights, 0)});
    config_->setACL(path(node), acl);
  }
};

TEST_F(EngineConfiguration, AnOpenSeesWhatWasJustCommitted) {
  Client client = connect();
  Client holder = connect();
  for (wire::ItemId item = 1; item <= 10; ++item) {
    // Another item keeps the variable in the engine's memory, as it was before the change.
    const vel::WideString name(("v" + std::to_string(item)).c_str());
    holder.open(item, uR"(plant\)" + name, false, false);
    while (holder.expect<wire::Status>().item != item) continue;

    addVariable(u"plant", name, 5);
    client.open(item, uR"(plant\)" + name, false, true);
    EXPECT_HEARS(client, std::to_string(item) + " = 5", std::to_string(item) + " open");
  }
}

TEST_F(EngineConfiguration, AVariableLosesItsValueWhenItGoesAndItsItemsRecover) {
  const auto remove = [&] { config_->deleteNode(path(kLevel)); };
  const auto add = [&] { addVariable(u"plant", u"LEVEL", 7); };
  const auto run = [&](bool running) { config_->setProcessRunning(u"plant", running); };
  Client subscriber = subscriberOf(kLevel);
  Client writer = writerOf(kLevel);
  const auto write = [&] {
    writer.write(1, 8);
    EXPECT_HEARS(writer, "write done");
    EXPECT_HEARS(subscriber, "1 = 8");
  };
  const auto expectLoss = [&](const std::string& fault) {
    EXPECT_HEARS(subscriber, "1 " + fault);
    EXPECT_HEARS(writer, "1 " + fault);
  };
  const auto expectReturn = [&] {
    EXPECT_HEARS(subscriber, "1 = 7", "1 open");
    EXPECT_HEARS(writer, "1 open");
  };

  write();
  remove();
  expectLoss("missing");
  writer.write(1, 9);
  EXPECT_HEARS(writer, "write missing");
  add();
  expectReturn();

  write();
  run(false);
  expectLoss("stopped");
  run(true);
  expectReturn();

  write();
  transact([&] {
    remove();
    add();
  });
  expectLoss("missing");
  expectReturn();
}

TEST_F(EngineConfiguration, AValueOutlivesItsItemsAndUnrelatedChanges) {
  Client client = writerOf(kLevel);
  client.write(1, 8);
  client.send(wire::Close{1});
  client.subscribe(2, kFlow);
  // The answer, which nobody asked for, goes along with what comes next.
  EXPECT_HEARS(client, "2 unknown", "2 open", "write done");

  config_->deleteNode(path(uR"(plant\tank)"));
  EXPECT_HEARS(client, "2 missing");
  client.subscribe(3, kLevel);
  EXPECT_HEARS(client, "3 = 8", "3 open");
}

// The configuration holds texts in the ANSI code page, and the network in UTF-8.
TEST_F(EngineConfiguration, AStartValueHasItsTextInUtf8) {
  const std::u16string text = u"caf\u00E9 \u20AC";
  const std::string ansi = vel::osdep::WideToAnsi(text);
  if (vel::osdep::AnsiToWide(ansi) != text) GTEST_SKIP() << "The code page lacks the letters";
  VarData attributes = VarData::newDictionary();
  attributes.insert(VarData(tag::kValue), VarData(ansi.c_str()));
  config_->newMonad(tag::kClassName, u"label", path(u"plant"), attributes, false);

  Client client = connect();
  client.subscribe(1, uR"(plant\label)");
  std::optional<VarData> value;
  while (!value) {
    const wire::EngineMessage message = client.next();
    if (const auto* update = std::get_if<wire::Update>(&message))
      value = wire::ReceivedValue(update->value);
  }
  ASSERT_TRUE(value->is(VarDataType::AnsiString));
  EXPECT_EQ(Hex(value->getAnsiChars()), Hex("caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST_F(EngineConfiguration, ValuesFlowWhileTheDatabaseIsHeld) {
  Client subscriber = subscriberOf(kLevel);
  Client writer = writerOf(kLevel);
  transact([&] {
    addVariable(u"plant", u"new", 1);
    subscriber.subscribe(2, uR"(plant\new)");
    subscriber.send(wire::Close{2});
    subscriber.subscribe(3, uR"(plant\new)");
    subscriber.send(wire::SetDelivery{1, true, 0});
    EXPECT_HEARS(subscriber, "1 = 7");
    writer.write(1, 8);
    EXPECT_HEARS(subscriber, "1 = 8");
  });
  EXPECT_HEARS(subscriber, "3 = 1", "3 open");
}

TEST_F(EngineConfiguration, ManyVariablesAreOpenedAndLostTogether) {
  constexpr wire::ItemId kCount = 600;
  const auto nameOf = [](wire::ItemId item) {
    return vel::WideString(("v" + std::to_string(item)).c_str());
  };
  vel::Vector<vel::WideString> classes;
  vel::Vector<vel::WideString> names;
  vel::Vector<VarData> attributes;
  for (wire::ItemId item = 0; item < kCount; ++item) {
    classes.push_back(tag::kClassName);
    names.push_back(nameOf(item));
    VarData start = VarData::newDictionary();
    start.insert(VarData(tag::kValue), VarData(item));
    attributes.push_back(start);
  }
  config_->mergeMonads(classes, names, path(u"plant"), attributes, {});
  Client client = connect();
  for (wire::ItemId item = 0; item < kCount; ++item)
    client.open(item, uR"(plant\)" + nameOf(item), false, true);

  const auto hearSet = [&](size_t count) {
    const Transcript heard = client.hear(count);
    return std::set(heard.begin(), heard.end());
  };
  const std::set opened = hearSet(size_t{2} * kCount);
  config_->deleteNode(path(u"plant"));
  const std::set lost = hearSet(kCount);
  for (wire::ItemId item = 0; item < kCount; ++item) {
    const std::string id = std::to_string(item);
    ASSERT_TRUE(opened.contains(std::string(id).append(" = ").append(id))) << id;
    ASSERT_TRUE(opened.contains(id + " open") && lost.contains(id + " stopped")) << id;
  }
}

TEST_F(EngineConfiguration, EveryNodeOnThePathMustGrantTheRightAlsoToOpenItems) {
  Client reader = subscriberOf(kFlow);
  Client writer = connect();
  writer.open(1, kFlow, true, true);
  EXPECT_HEARS(writer, "1 unknown", "1 open");

  for (const char16_t* node : {u"plant", uR"(plant\tank)", kFlow}) {
    grantEveryone(node, 0x1);
    EXPECT_HEARS(writer, "1 denied");
    writer.write(1, 1);
    EXPECT_HEARS(writer, "write denied");

    grantEveryone(node, 0x2);
    EXPECT_HEARS(reader, "1 denied");
    EXPECT_HEARS(writer, "1 open");
    writer.write(1, 2);
    EXPECT_HEARS(writer, "write done");

    grantEveryone(node, 0x3);
    EXPECT_HEARS(reader, "1 = 2", "1 open");
    EXPECT_HEARS(writer, "1 = 2");
  }
}

TEST_F(EngineConfiguration, ADeniedHostLearnsNothing) {
  Client insider = subscriberOf(kLevel);
  Client outsider = connect("127.1.0.1");
  outsider.subscribe(1, kLevel);
  EXPECT_HEARS(outsider, "1 = 7", "1 open");

  config_->setProcessHostAccess(u"plant", u"127.1.*", false);
  EXPECT_HEARS(outsider, "1 denied");
  outsider.subscribe(2, uR"(plant\nothing)");
  EXPECT_HEARS(outsider, "2 denied");
  EXPECT_EQ(outsider.browse(u""), Transcript{"end ok"});
  EXPECT_EQ(outsider.browse(uR"(plant\tank)"), Transcript{"end denied"});

  grantEveryone(kLevel, 0x2);
  EXPECT_HEARS(insider, "1 denied");
  EXPECT_EQ(insider.browse(u"plant"), (Transcript{"tank:4", "end ok"}));
}

TEST_F(EngineConfiguration, HostsAreKnownByName) {
  config_->setProcessHostAccess(u"plant", u"localhost", false);
  EXPECT_EQ(connect().browse(u""), Transcript{"end ok"});
  Client client = connect();
  client.subscribe(1, kLevel);
  EXPECT_HEARS(client, "1 denied");

  transact([&] {
    config_->setProcessHostAccess(u"plant", u"*", false);
    config_->setProcessHostAccess(u"plant", u"localhost", true);
  });
  EXPECT_HEARS(client, "1 = 7", "1 open");
}

}  // namespace
}  // namespace kq::test
