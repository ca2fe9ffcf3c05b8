/*
 * Creates processes and reads or writes their settings. newProcess and newProcess2 lead to
 * newReservedProcess, which does the work; they differ in whether attributes can be given and
 * whether reserved names are refused. The small getters find the process afresh under a lock and
 * the setters do so in transact, so a series of calls is one unit only if the caller wraps it in a
 * transaction of its own.
 */
#include <algorithm>
#include <string_view>

#include "kq/dorvik/dorcfg/Config.h"
#include "kq/vel/osdep/CompareNoCase.h"
#include "security/Principals.h"

namespace kq::dorvik::dorcfg {
namespace {

using vel::WideString;

constexpr char16_t kDatabaseProduct[] = u"Ostrel 5";

constexpr const char16_t* kReservedNames[] = {security::kSystemName, u"__HIDDEN_KQ_FAKE_PROCESS__",
                                              u"GX", u"YB"};

// Ignores case. The size is compared first, so a name shorter than the prefix, such as KQ for KQ_,
// is no match.
bool BeginsWith(const WideString& name, std::u16string_view prefix) {
  return name.size() >= prefix.size() &&
         vel::osdep::CompareNoCase(name.view().substr(0, prefix.size()), prefix) == 0;
}

bool IsReserved(const WideString& name) {
  // For names with this prefix the list isn't consulted: kq_abc is reserved, while KQ_TRVX_1 is
  // free. Another name is reserved only if it equals an entry of the list.
  if (BeginsWith(name, u"KQ_")) return !BeginsWith(name, u"KQ_TRVX_");
  return std::ranges::any_of(kReservedNames, [&](const char16_t* each) { return name == each; });
}

vel::OstrelURL URLOf(const DatabaseLocation& location) {
  // Even a location with a database name gives the empty URL if it has no machine.
  if (location.machine.empty()) return {};
  return {location.machine, location.databaseName, vel::QuarnURL()};
}

}  // namespace

void Config::newProcess(const WideString& name, bool running, bool flagA, const DatabaseLocation& a,
                        bool flagB, const DatabaseLocation& b, const vel::AbsTime& time,
                        uint32_t option, bool overwrite) {
  // Passes empty attributes, which with `overwrite` replace those that an existing process has.
  newProcess2(name, running, flagA, a, flagB, b, time, option, VarData(), overwrite);
}

void Config::newProcess2(const WideString& name, bool running, bool flagA,
                         const DatabaseLocation& a, bool flagB, const DatabaseLocation& b,
                         const vel::AbsTime& time, uint32_t option, const VarData& attributes,
                         bool overwrite) {
  // newReservedProcess doesn't make this check, so it is the way to create a process under such a
  // name.
  if (IsReserved(name)) {
    throw WithLocation(
        vel::InvalidArgument2("Process name can not be set to a reserved process name."));
  }
  newReservedProcess(name, running, flagA, a, flagB, b, time, option, attributes, overwrite);
}

void Config::newReservedProcess(const WideString& name, bool running, bool flagA,
                                const DatabaseLocation& a, bool flagB, const DatabaseLocation& b,
                                const vel::AbsTime& time, uint32_t option,
                                const VarData& attributes, bool overwrite) {
  if (name.empty() || !vel::QuarnURL::isValidProcessName(name))
    throw WithLocation(vel::InvalidArgument2("Process name is empty or invalid."));

  transact([&] {
    std::optional<qcs::Process> process = root_.tryFindProcess(name);
    if (process && !overwrite) throw WithLocation(vel::DuplicateException());
    // The new process joins the root before its settings are written; both take effect with the
    // same commit.
    if (!process) {
      process = qcs::Process::create(configuration_);
      process->setName(name);
      root_.addProcess(*process);
    }
    // From here on a new and an existing process are treated alike. Overwriting replaces these
    // fields but doesn't touch the children or the ACL of an existing process.
    process->setRunning(running);
    process->setDatabaseProduct(kDatabaseProduct);
    process->setFlagA(flagA);
    process->setDatabaseA(a);
    // Stored as a double; getProcessTime turns it back with DoubleToAbsTime.
    process->setTime(vel::AbsTimeToDouble(time));
    process->setFlagB(flagB);
    process->setDatabaseB(b);
    process->setOption(option);
    process->setAttributes(attributes);
  });
}

bool Config::processExists(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.tryFindProcess(name).has_value();
}

void Config::getProcesses(vel::Vector<WideString>& names) {
  const qcs::SharedLock lock(configuration_);
  names.clear();
  for (const qcs::Process& process : root_.getProcesses()) names.push_back(process.getName());
}

void Config::setProcessRunning(const WideString& name, bool running) {
  transact([&] { root_.findProcess(name).setRunning(running); });
}

bool Config::isProcessRunning(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProcess(name).isRunning();
}

void Config::setProcessFlagA(const WideString& name, bool flag) {
  transact([&] { root_.findProcess(name).setFlagA(flag); });
}

bool Config::getProcessFlagA(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProcess(name).getFlagA();
}

void Config::setProcessFlagB(const WideString& name, bool flag) {
  transact([&] { root_.findProcess(name).setFlagB(flag); });
}

bool Config::getProcessFlagB(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProcess(name).getFlagB();
}

void Config::setProcessOption(const WideString& name, uint32_t option) {
  transact([&] { root_.findProcess(name).setOption(option); });
}

uint32_t Config::getProcessOption(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProcess(name).getOption();
}

vel::AbsTime Config::getProcessTime(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return vel::DoubleToAbsTime(root_.findProcess(name).getTime());
}

void Config::setProcessDatabases(const WideString& name, const DatabaseLocation& location) {
  transact([&] {
    qcs::Process process = root_.findProcess(name);
    // One transaction covers both writes, so a failure between them can't leave A changed and B
    // not.
    process.setDatabaseA(location);
    process.setDatabaseB(location);
  });
}

DatabaseLocation Config::getProcessDatabaseA(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProcess(name).getDatabaseA();
}

vel::OstrelURL Config::getProcessDatabaseURLA(const WideString& name) {
  // Works on the returned location, so the lock is already released while the URL is built.
  return URLOf(getProcessDatabaseA(name));
}

DatabaseLocation Config::getProcessDatabaseB(const WideString& name) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProcess(name).getDatabaseB();
}

vel::OstrelURL Config::getProcessDatabaseURLB(const WideString& name) {
  return URLOf(getProcessDatabaseB(name));
}

}  // namespace kq::dorvik::dorcfg
