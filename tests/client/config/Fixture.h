#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "hoskel.h"
#include "kq/dorvik/dorcfg/Fixture.h"
#include "support/Lists.h"

namespace kq::test {

using dorvik::dorcfg::At;

// A machine with the process P. `config` is another program's view of it.
class ConfigExports : public dorvik::dorcfg::ConfigTest {
 protected:
  ~ConfigExports() override { QRBFinish(); }
};

// What an export with a uint32_t out stores there, or else its code.
template <class Function, class... Arguments>
int64_t Answer(Function function, Arguments... arguments) {
  uint32_t answer = 0xBAD;
  const QRBError result = function(arguments..., &answer);
  return result == QRBSuccess ? int64_t{answer} : int64_t{result};
}

}  // namespace kq::test
