#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/server/Server.h"
#include "kq/vel/osdep/Daemon.h"
#include "network/wire/Settings.h"
#include "platform/Environment.h"
#include "setup/SetUp.h"

namespace kq::engine {
namespace {

constexpr const char16_t* kSettings =
    u"Settings, read from the environment at the start:\n"
    u"HOSKEL_HOME\t\tLinux: the folder with all of this machine's state\n"
    u"\t\t\t(default $XDG_DATA_HOME/hoskel, else ~/.local/share/hoskel)\n"
    u"HOSKEL_PORT\t\tthe engines' TCP port (default 6399)\n"
    u"HOSKEL_LISTEN\t\tan IPv4 address to listen on besides loopback, 0.0.0.0 for all";

void PrintLine(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

asio::ip::address_v4 ListeningAddress() {
  const std::string text = platform::EnvironmentValue("HOSKEL_LISTEN").value_or("");
  if (text.empty()) return asio::ip::address_v4::loopback();
  std::error_code error;
  asio::ip::address_v4 address = asio::ip::make_address_v4(text, error);
  if (error) throw std::invalid_argument("HOSKEL_LISTEN is no IPv4 address: " + text);
  return address;
}

class EngineDaemon final : public vel::osdep::Daemon {
 public:
  EngineDaemon(uint32_t argc, const char* const* argv)
      : Daemon(u"KQDorvikService", u"Hoskel variable engine", u"",
               u"Holds this machine's network variables.", argc, argv) {
    setVersion(HOSKEL_VERSION);
  }

  void printUsage() override {
    Daemon::printUsage();
    showMessage(kSettings);
  }

  int32_t run(void* /*argument*/) override {
    std::optional<Server> server;
    try {
      const asio::ip::address_v4 address = ListeningAddress();
      const uint16_t port = wire::EnginePort();
      // It runs for long, and damage that nothing has read yet would surface in the midst of it.
      setup::SetUpMachine(setup::CompanionFolder(), setup::FileCheck::Whole);
      server.emplace(address, port);
    } catch (const std::exception& error) {
      PrintLine(std::string("hoskel-engine can't start: ") + error.what());
      return EXIT_FAILURE;
    }
    setStatus(State::Running);
    PrintLine("hoskel-engine listens on " + server->endpoints());
    waitForStop();
    return EXIT_SUCCESS;
  }

 private:
  void display(const vel::AnsiString& text) override { PrintLine(text.c_str()); }
};

}  // namespace
}  // namespace kq::engine

int main(int argc, char** argv) {
  return kq::vel::osdep::DaemonMain<kq::engine::EngineDaemon>(argc, argv);
}
