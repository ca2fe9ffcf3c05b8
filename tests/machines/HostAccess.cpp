#include "machines/HostAccess.h"

#include <exception>

#include "kq/dorvik/dorcfg/IConfig2.h"
#include "kq/vel/RefPtr.h"

namespace kq::test {

// The public functions have no say over access, so this one goes to the configuration itself.
const ChildRole kDenyHost("DenyHost", [](const Arguments& arguments) {
  try {
    vel::RefPtr<dorvik::dorcfg::IConfig2> config;
    dorvik::dorcfg::NewConfig(config.put());
    config->setProcessHostAccess(vel::WideString(arguments.at(0).c_str()),
                                 vel::WideString(arguments.at(1).c_str()), false);
    return 0;
  } catch (const std::exception& error) {
    Say(error.what());
    return 1;
  }
});

}  // namespace kq::test
