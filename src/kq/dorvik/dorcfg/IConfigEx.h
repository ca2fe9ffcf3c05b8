#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "kq/dorvik/dorcfg/IConfig2.h"
#include "kq/vel/Guid.h"

namespace kq::dorvik::dorcfg {

struct NodeDescription {
  NodeKind kind;
  vel::Guid id;  // Tells the node from an earlier one of the same name.
  security::ACL acl;
  vel::WideString monadClass;  // Empty for the other kinds.
};

// What a configuration offers beyond IConfig2. It lives as long as the configuration does.
class IConfigEx : public vel::Interface {
 public:
  // For IGetInterface.
  static constexpr uint32_t kId = 1220;

  // Runs `action` with all other threads and processes kept out, so it should be brief. The
  // operations that it calls on this object are committed together when it returns, and not at all
  // when it throws. It may call transact again, but must change nothing through another object.
  //
  // A changing operation or inner transaction that throws may have done half of its work. If
  // `action` catches that exception and returns, nothing is committed: InvalidOperation.
  virtual void transact(const std::function<void()>& action) = 0;

  // Differs from an earlier answer of this object if anyone, this object included, has committed a
  // change in between. It takes microseconds and waits for nobody's turn, so it may be polled.
  virtual uint64_t getChangeStamp() = 0;

  // Nothing when there is no such node. The cost doesn't grow with the node's siblings or children.
  virtual std::optional<NodeKind> findNodeKind(const vel::QuarnURL& path) = 0;
  virtual std::optional<NodeDescription> describeNode(const vel::QuarnURL& path) = 0;
};

// Throws NotFound2 for an implementation that lacks the interface.
IConfigEx& ExtensionOf(IConfig2& config);

}  // namespace kq::dorvik::dorcfg
