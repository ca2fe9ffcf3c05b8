#include "kq/dorvik/dorcfg/Fixture.h"

namespace kq::dorvik::dorcfg {
namespace {

class ConfigConnections : public ConfigTest {
 protected:
  ConfigConnections() { addMonad("P", u"V"); }

  // Each as "source > path inside the monad".
  Names connections() const {
    const qcs::Monad monad(database.root.findNode(At("P.V")));
    Names texts;
    for (const qcs::Connection& each : monad.getConnections()) {
      EXPECT_EQ(each.getOwner(), monad);
      texts.push_back(Paths({each.getSource()})[0] + " > " +
                      Paths({each.getSinkPath()}, QuarnURL::Kind::Relative)[0]);
    }
    return texts;
  }
};

TEST_F(ConfigConnections, BelongToTheSinksMonadAndAreDeletedOneAtATime) {
  config->newConnection(At("Q.A"), At("P.V.a.b"));
  config->newConnection(At("Q.B"), At("P.V"));
  config->newConnection(At("Q.A"), At("P.V.a.b"));
  EXPECT_EQ(connections(), (Names{"Q.A > a.b", "Q.B > ", "Q.A > a.b"}));

  const uint64_t before = objectCount();
  config->deleteConnection(At("q.a"), At("p.v.A.B"));
  EXPECT_EQ(connections(), (Names{"Q.B > ", "Q.A > a.b"}));
  EXPECT_EQ(objectCount(), before - 1);
}

TEST_F(ConfigConnections, ChangeNothingWhenRefused) {
  config->newConnection(At("Q.A"), At("P.V.a"));
  const std::string noMonad =
      "Not found: A Monad node was not found at the given path in the database.";
  expectRefusals({
      {[&] { config->newConnection(QuarnURL(u"Q"), At("P.V")); },
       kInvalidArgument + "Source must be a machine relative URL with at least one component."},
      {[&] { config->newConnection(At("Q"), At("")); },
       kInvalidArgument + "Sink must be a machine relative URL with at least one component."},
      {[&] { config->newConnection(At("Q"), At("P.W.a")); }, noMonad},
      {[&] { config->deleteConnection(At("Q.A"), QuarnURL()); }, noMonad},
      {[&] { config->deleteConnection(At("Q.A"), At("P.V.b")); }, "Not found: Connection"},
      {[&] { config->deleteConnection(At("Q.B"), At("P.V.a")); }, "Not found: Connection"},
  });
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
