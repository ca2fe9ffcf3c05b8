#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/dorvik/config/qcs/Configuration.h"
#include "kq/dorvik/config/qcs/Folder.h"
#include "kq/dorvik/config/qcs/Monad.h"
#include "kq/dorvik/config/qcs/SharedLock.h"
#include "setup/SetUp.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::dorvik::config::qcs {

using Names = std::vector<std::string>;
using test::MessageOf;
using vel::QuarnURL;
using vel::WideString;

// A connection to the configuration of a machine that has been set up.
struct Client {
  Process addProcess(const WideString& name) {
    Process process = Process::create(configuration);
    process.setName(name);
    root.addProcess(process);
    return process;
  }

  template <typename Handle>
  Handle add(Node parent, const WideString& name) {
    Handle child = Handle::create(configuration);
    child.setName(name);
    parent.addChild(child);
    return child;
  }

  Configuration configuration;
  Dorvik root = configuration.getRoot();
};

// The same on a new machine, which holds the root, the default project and the class "Tag".
class NewMachine : public testing::Test {
 protected:
  static constexpr uint64_t kInitialObjects = 3;

  NewMachine() { setup::SetUpMachine(); }
};

class OpenDatabase : public NewMachine, public Client {};

class BehindTheGate : public OpenDatabase {
  SharedLock lock_{configuration};
};

template <typename Handle>
Names NamesOf(const vel::Vector<Handle>& handles) {
  Names names;
  for (const Handle& handle : handles) names.emplace_back(vel::AnsiString(handle.getName()).view());
  return names;
}

// The result in the QCSException that `action` throws, else kOk.
template <typename Action>
HResult ResultOf(Action action) {
  try {
    action();
  } catch (const QCSException& error) {
    return static_cast<HResult>(error.errorCode());
  }
  return hresult::kOk;
}

}  // namespace kq::dorvik::config::qcs
