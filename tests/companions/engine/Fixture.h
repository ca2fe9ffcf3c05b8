#pragma once

#include <array>
#include <string>
#include <vector>

#include "interfaces/TagAttributes.h"
#include "kq/dorvik/dorcfg/IConfigEx.h"
#include "quarn/hxstatic/DataQuality.h"
#include "support/Engine.h"
#include "support/WirePeer.h"

namespace kq::test {

// Messages in words, such as "1 = 20", "1 open" and "write done".
using Transcript = std::vector<std::string>;

// Talks to an engine by hand. What it waits for in vain throws.
class Client : public WirePeer {
 public:
  Client(asio::ip::tcp::socket socket, bool greets) : WirePeer(std::move(socket)) {
    if (!greets) return;
    send(wire::Hello());
    expect<wire::Hello>();
  }

  void subscribe(wire::ItemId item, const char16_t* path) { open(item, path, false, true); }
  void openWriter(wire::ItemId item, const char16_t* path) { open(item, path, true, false); }
  void open(wire::ItemId item, const vel::WideString& path, bool writes, bool deliver) {
    send(wire::Open{item, writes, deliver, 0, uR"(\\anywhere\)" + path});
  }
  void write(wire::ItemId item, double number) { send(wire::Write{item, {}}, VarData(number)); }

  // Passes over heartbeats, which would otherwise keep a vain wait going, and answers each, as a
  // client that is alive says so.
  wire::EngineMessage next() {
    std::optional<wire::EngineMessage> message;
    const auto arrived = [&] {
      message = fromEngine();
      if (!message || !std::holds_alternative<wire::Heartbeat>(*message)) return true;
      send(wire::Heartbeat());
      return false;
    };
    if (!WaitUntil(arrived) || !message) throw std::runtime_error("no message came");
    return *message;
  }

  template <class Message>
  Message expect() {
    return std::get<Message>(next());
  }

  Transcript hear(size_t count) {
    Transcript heard;
    while (heard.size() < count) heard.push_back(wordsOf(next()));
    return heard;
  }

  Transcript browse(const char16_t* path) {
    send(wire::Browse{path});
    Transcript heard = hear(1);
    while (!heard.back().starts_with("end")) heard.push_back(hear(1).front());
    return heard;
  }

  void awaitWrites(size_t count) {
    while (count > 0) {
      const auto done = expect<wire::WritesDone>();
      ASSERT_EQ(done.fault, wire::Fault::None);
      ASSERT_LE(done.count, count);
      count -= done.count;
    }
  }

  // A message as `hear` gives it.
  static std::string wordsOf(const wire::EngineMessage& message) {
    return std::visit([](const auto& fields) { return words(fields); }, message);
  }

  // Reads all that comes until then.
  bool isDismissed() {
    const auto hasEnded = [&] {
      std::optional<wire::EngineMessage> message = fromEngine();
      while (message && !std::holds_alternative<wire::Heartbeat>(*message)) message = fromEngine();
      return ended();
    };
    return WaitUntil(hasEnded);
  }

 private:
  static std::string words(wire::Fault fault, const char* success) {
    const std::array names{success,   "missing",   "stopped",   "denied",
                           "bad URL", "bad value", "unreadable"};
    return names.at(static_cast<size_t>(fault));
  }
  static std::string words(wire::ValueBytes value) {
    return value.empty() ? "" : " = " + std::to_string(wire::ReceivedValue(value).toInt64());
  }
  static std::string words(const wire::Update& update) {
    std::string text = std::to_string(update.item) + words(update.value);
    if (update.quality == DataQuality::NoKnownValue) return text + " unknown";
    return update.quality == 0 ? text : text + " quality " + std::to_string(update.quality);
  }
  static std::string words(const wire::Status& status) {
    return std::to_string(status.item) + ' ' + words(status.fault, "open");
  }
  static std::string words(const wire::WritesDone& done) {
    return (done.count == 1 ? "" : std::to_string(done.count) + " times ") + "write " +
           words(done.fault, "done");
  }
  static std::string words(const wire::BrowseEntry& entry) {
    return vel::AnsiString(entry.name).c_str() + (':' + std::to_string(entry.kind)) +
           words(entry.value);
  }
  static std::string words(const wire::BrowseEnd& end) { return "end " + words(end.fault, "ok"); }
  static std::string words(const auto&) { return "something else"; }
};

// An engine whose running process "plant" has the variable "level", which starts with 7, and the
// folder "tank" with "flow", which starts with no value.
class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    dorvik::dorcfg::NewConfig(config_.put());
    addProcess(u"plant", true);
    addVariable(u"plant", u"level", 7);
    config_->newFolder(u"tank", path(u"plant"));
    addVariable(uR"(plant\tank)", u"flow");
  }

  static vel::QuarnURL path(const vel::WideString& text) {
    return vel::QuarnURL(uR"(\\.\)" + text);
  }

  void addProcess(const char16_t* name, bool running) {
    config_->newProcess(name, running, false, {}, false, {}, {}, 0, false);
  }

  void addVariable(const char16_t* parent, const vel::WideString& name,
                   std::optional<double> value = {}) {
    VarData attributes = VarData::newDictionary();
    if (value) attributes.insert(VarData(tag::kValue), VarData(*value));
    config_->newMonad(tag::kClassName, name, path(parent), attributes, false);
  }

  Client connect(const char* from = "127.0.0.1", const char* to = "127.0.0.1") {
    return {dial(from, to), true};
  }
  Client connectSilently() { return {dial("127.0.0.1", "127.0.0.1"), false}; }

  // With item 1 open on the variable.
  Client writerOf(const char16_t* variable) {
    Client client = connect();
    client.openWriter(1, variable);
    EXPECT_EQ(client.hear(1), Transcript{"1 open"});
    return client;
  }
  Client subscriberOf(const char16_t* variable) {
    Client client = connect();
    client.subscribe(1, variable);
    EXPECT_EQ(client.hear(2).back(), "1 open");
    return client;
  }

  Engine engine_;
  vel::RefPtr<dorvik::dorcfg::IConfig2> config_;

 private:
  asio::ip::tcp::socket dial(const char* from, const char* to) {
    asio::ip::tcp::socket socket(context_, {asio::ip::make_address(from), 0});
    socket.connect({asio::ip::make_address(to), engine_.port()});
    return socket;
  }

  asio::io_context context_;
};

inline constexpr char16_t kLevel[] = uR"(plant\level)";
inline constexpr char16_t kFlow[] = uR"(plant\tank\flow)";

}  // namespace kq::test

// The next messages that a client gets are these.
#define EXPECT_HEARS(client, ...)                          \
  do {                                                     \
    const kq::test::Transcript expected{__VA_ARGS__};      \
    EXPECT_EQ((client).hear(expected.size()), (expected)); \
  } while (false)
