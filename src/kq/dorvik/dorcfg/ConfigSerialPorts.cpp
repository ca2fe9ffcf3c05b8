#include "kq/dorvik/dorcfg/Attributes.h"
#include "kq/dorvik/dorcfg/Config.h"

namespace kq::dorvik::dorcfg {

void Config::setSerialPort(const vel::WideString& project, uint32_t port,
                           const VarData& attributes) {
  transact([&] {
    qcs::Project owner = root_.findProject(project);
    vel::Vector<qcs::SerialPort> ports = owner.getSerialPorts();
    for (qcs::SerialPort& existing : ports) {
      if (existing.getPortNumber() == port)
        return existing.saveSettings(MergeSerialPortSettings(existing.loadSettings(), attributes));
    }

    qcs::SerialPort& added = ports.emplace_back(qcs::SerialPort::create(configuration_));
    added.setPortNumber(port);
    added.setProjectName(project);
    added.saveSettings(MergeSerialPortSettings({}, attributes));
    owner.setSerialPorts(ports);
  });
}

}  // namespace kq::dorvik::dorcfg
