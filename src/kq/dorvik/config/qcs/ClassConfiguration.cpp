#include "kq/dorvik/config/qcs/ClassConfiguration.h"

namespace kq::dorvik::config::qcs {

void ClassConfiguration::copyFrom(const ClassConfiguration& source, Configuration& /*destination*/,
                                  ClassConfiguration& target) {
  target.refreshID();
  target.setName(source.getName());
  target.setValue(source.getValue());
}

}  // namespace kq::dorvik::config::qcs
