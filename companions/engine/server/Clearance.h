#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/catalog/Protection.h"
#include "engine/server/Loop.h"

namespace kq::engine {

// One peer's rights. Those that need a name server are worked out on a thread that works for this
// peer alone, and for which nobody waits.
class Clearance : public std::enable_shared_from_this<Clearance> {
 public:
  // `address` is in network byte order. `onNews` comes on the loop's thread, when rights that were
  // unknown are known, or known ones have changed.
  Clearance(uint32_t address, std::shared_ptr<Mailbox> mailbox, std::function<void()> onNews);

  // Nothing while they are being worked out.
  std::optional<Rights> rightsUnder(const Protection::Pointer& protection);
  // Asks the name server again, since it may have failed or have changed its mind. The known rights
  // hold meanwhile.
  void refresh();

 private:
  struct Verdict {
    std::optional<Rights> rights;
    bool isDue = false;
  };
  struct Question {
    Protection::Pointer protection;
    Rights rights;
  };

  void resolveDue();
  void onResolved(const std::vector<Question>& questions);

  const uint32_t address_;
  const std::shared_ptr<Mailbox> mailbox_;
  const std::function<void()> onNews_;
  std::map<std::weak_ptr<const Protection>, Verdict, std::owner_less<>> verdicts_;
  bool resolving_ = false;
};

}  // namespace kq::engine
