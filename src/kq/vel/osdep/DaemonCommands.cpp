#include <cstdio>
#include <string>

#include "kq/vel/osdep/Daemon.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Errors.h"
#include "platform/MessageBox.h"

// A daemon's command line, the commands that it can give, and their messages.
namespace kq::vel::osdep {
namespace {

constexpr const char* kCaption = "KQ Services";
constexpr uint32_t kBoxFlags =
    platform::kBoxWarningIcon | platform::kBoxSystemModal | platform::kBoxSetForeground;

constexpr const char16_t* kUsageAfterName =
    u" [-console | -help | -version]\n"
    u"-install (-auto | -manual) [-quiet]\t\tInstall the NT service as AUTO-start or MANUAL-start\n"
    u"-remove [-quiet]\t\t\tRemove the service\n"
    u"-start [-quiet] <params>\t\tStart the NT service\n"
    u"-stop [-quiet]\t\t\tStop the NT service\n"
    u"Note: -quiet is an optional argument that suppresses dialog boxes\n"
    u"\n";

constexpr const char* kNotice =
    "This program is part of Hoskel.\n"
    "Without arguments it runs in the console until it is interrupted.\n"
    "It can also be installed, started and stopped as a service.\n"
    "The option -help tells how.\n";

struct ModeOption {
  const char* name;
  Daemon::Mode mode;
};

constexpr ModeOption kModeOptions[] = {
    {"-console", Daemon::Mode::Console}, {"-win95", Daemon::Mode::Console},
    {"-install", Daemon::Mode::Install}, {"-remove", Daemon::Mode::Remove},
    {"-start", Daemon::Mode::Start},     {"-stop", Daemon::Mode::Stop},
    {"-endtask", Daemon::Mode::Stop},
};

struct ServiceCloser {
  void operator()(platform::ServiceHandle handle) const { platform::CloseService(handle); }
};
using OwnedService = std::unique_ptr<platform::ServiceObject, ServiceCloser>;

// Null on failure.
OwnedService OpenInstalled(const WideString& name, uint32_t access) {
  const OwnedService manager(platform::OpenServiceManager(platform::kManagerConnect));
  if (!manager) return nullptr;
  return OwnedService(platform::OpenNamedService(manager.get(), AnsiString(name).c_str(), access));
}

void ShowBox(const char* text) { platform::ShowMessageBox(nullptr, text, kCaption, kBoxFlags); }

}  // namespace

void Daemon::parseCommandLine() {
  if (arguments_.size() <= 1) {
    mode_ = Mode::Console;
    return;
  }

  for (size_t index = 0; index < arguments_.size(); ++index) {
    const AnsiString option(arguments_[index]);
    for (const ModeOption& known : kModeOptions) {
      if (option == known.name) mode_ = known.mode;
    }

    if (option == "-quiet") {
      quiet_ = true;
    } else if (option == "-version" || option == "-help" || option == "-?") {
      option == "-version" ? printVersion() : printUsage();
      askedForInformation_ = true;
      throw WithLocation(ServiceFailure());
    } else if (option == "-install") {
      const AnsiString type(index + 1 < arguments_.size() ? arguments_[index + 1] : "");
      if (type != "-auto" && type != "-manual") {
        printUsage();
        throw WithLocation(ServiceFailure());
      }
      startType_ = type == "-auto" ? platform::ServiceStartType::Automatic
                                   : platform::ServiceStartType::OnDemand;
    } else if (option == "-start") {
      // The rest are for the service. The scan passes over the one that now takes this place.
      arguments_ = arguments_.subspan(1);
    }
  }
}

void Daemon::printUsage() { showMessage(u"Usage: " + GetExeBaseName() + kUsageAfterName); }

void Daemon::printVersion() {
  std::printf("%s (%s) %s\n\n%s", AnsiString(GetExeBaseName()).c_str(),
              AnsiString(displayName_).c_str(), version_.c_str(), kNotice);
  std::fflush(stdout);
}

void Daemon::showMessage(const WideString& text) {
  if (!quiet_) display(AnsiString(text));
}

void Daemon::display(const AnsiString& text) { ShowBox(text.c_str()); }

void Daemon::showErrorMessage(const char* text, bool withSystemError) {
  const uint32_t error = platform::LastError();
  std::string message(text);
  if (withSystemError)
    message += "\n\n" + platform::SystemMessage(error, platform::kLanguageUserDefault);
  ShowBox(message.c_str());
}

void Daemon::startService(const WideString& serviceName, uint32_t argc, const char* const* argv) {
  if (const OwnedService service = OpenInstalled(serviceName, platform::kServiceStart))
    platform::LaunchService(service.get(), {argv, argc});
}

void Daemon::stopService(const WideString& serviceName) {
  if (const OwnedService service =
          OpenInstalled(serviceName, platform::kServiceStop | platform::kServiceQueryStatus))
    platform::SendStopControl(service.get());
}

void Daemon::install() {
  // Unquoted, "C:\Program Files\..." would let a planted C:\Program.exe run as the system account.
  AnsiString commandLine;
  try {
    commandLine = u"\"" + _GetExeFullPath() + u"\"";
  } catch (const WinError&) {
    showMessage(u"Unable to install " + displayName_);
    throw WithLocation(ServiceFailure());
  }

  const OwnedService manager(platform::OpenServiceManager(platform::kManagerCreateService));
  if (!manager) {
    showErrorMessage("Could not open the Service Control Manager", true);
    throw WithLocation(ServiceFailure());
  }

  const AnsiString name(serviceName_);
  const AnsiString displayName(displayName_);
  const AnsiString dependencies = AnsiString(dependencies_) + '\0';
  const OwnedService service(platform::AddService(
      manager.get(), {.name = name.c_str(),
                      .displayName = displayName.c_str(),
                      .startType = startType_,
                      .commandLine = commandLine.c_str(),
                      .dependencies = dependencies_.empty() ? nullptr : dependencies.c_str()}));
  if (!service) {
    showMessage(u"Could not install " + displayName_);
    throw WithLocation(ServiceFailure());
  }
  platform::DescribeService(service.get(), AnsiString(description_).c_str());
  showMessage(u"Successfully installed " + displayName_);
}

void Daemon::remove() {
  stopService(serviceName_);
  OwnedService service =
      OpenInstalled(serviceName_, platform::kServiceDelete | platform::kServiceQueryStatus);
  const bool removed = service && platform::RemoveService(service.get());
  // The service lingers while a handle is open, and the message may be shown for long.
  service.reset();
  showMessage((removed ? u"Successfully removed " : u"Could not remove ") + displayName_);
}

}  // namespace kq::vel::osdep
