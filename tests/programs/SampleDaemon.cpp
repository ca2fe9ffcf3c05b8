#include <cstdio>

#include "kq/vel/osdep/Daemon.h"
#include "kq/vel/osdep/RegKey.h"

namespace {

using kq::vel::AnsiString;
using kq::vel::WideString;
using kq::vel::osdep::Daemon;
using kq::vel::osdep::RegKey;

// Leaves its arguments and its clean end in the registry, where a test can see them even when it
// runs as a service. With the argument "fail" it ends at once with the exit code 7.
class SampleDaemon : public Daemon {
 public:
  SampleDaemon(uint32_t argc, const char* const* argv)
      : Daemon(u"HoskelSample", u"Sample service", u"", u"For tests.", argc, argv) {}

  int32_t run(void* /*argument*/) override {
    AnsiString joined;
    for (const char* argument : arguments().subspan(1)) joined += AnsiString(argument) + '|';
    if (joined == "fail|") return 7;

    RegKey record(RegKey::LocalMachine, u"Sample", false, true);
    record.setString(u"Arguments", WideString(joined));
    record.setDWORD(u"StoppedCleanly", false);
    setStatus(State::Running);
    display("running");
    record.setDWORD(u"StoppedCleanly", waitForStop() && state() == State::Stopping);
    return 0;
  }

 private:
  void display(const AnsiString& text) override {
    std::puts(text.c_str());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) { return kq::vel::osdep::DaemonMain<SampleDaemon>(argc, argv); }
