#pragma once

#include <memory>

#include "interfaces/RealTime.h"
#include "network/realtime/Network.h"

namespace kq::net {

// What the library holds of an item. The link keeps the rest for as long as it is needed.
class RealTimeItem final : public ComObject<IQuarnRealTimeItem, IQuarnRealTimeUnawaitedWrite> {
 public:
  // Adds the channel to the link, which is one of the network's.
  RealTimeItem(std::shared_ptr<Network> network, Link& link, std::shared_ptr<Channel> channel,
               uint32_t bufferSize);
  ~RealTimeItem() override;

  // Its answer is asked for at once.
  HResult write(const VarData* value) override;
  HResult writeUnawaited(const VarData* value) override;
  HResult setRequest(const ItemRequest* request) override;
  HResult getRequest(ItemRequest* request) override;
  HResult getState(uint32_t* state, HResult* error, uint32_t*) override;
  HResult getBufferStatus(ItemBuffer buffer, BufferStatus* status) override;
  HResult read(uint32_t* present, VarData* value, uint64_t* quality, uint32_t* serverError,
               vel::AbsTime* timestamp, uint32_t*) override;

 private:
  const std::shared_ptr<Network> network_;
  Link& link_;
  const std::shared_ptr<Channel> channel_;
  Outbox::Writer* const writer_;  // Null unless it writes.

  HResult queue(const VarData* value, bool answerAtOnce);
};

}  // namespace kq::net
