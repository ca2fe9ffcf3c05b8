#include "network/browser/BrowserListing.h"

#include <future>

#include "interfaces/NetworkResults.h"
#include "network/sockets/EngineSocket.h"
#include "network/sockets/EventLoop.h"
#include "network/wire/Codec.h"

namespace kq::net {
namespace {

// A silent engine is noticed much sooner. This ends a slow name server or a listing that trickles.
constexpr std::chrono::seconds kLongestListing{30};

using Deadline = std::chrono::steady_clock::time_point;

class Request final : private EngineSocketHandler {
 public:
  Request(ISession& session, const wire::Browse& question, BrowserListing& listing)
      : listing_(listing), loop_(session.newLoop()) {
    wire::Append(unsent_, question);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    loop_->stop();
    if (connection_) connection_->close();
  }

  HResult ask(const vel::WideString& machine, Deadline deadline) {
    std::future<HResult> result = result_.get_future();
    loop_->post([this, machine] { connection_ = loop_->connect(machine, *this); });
    if (result.wait_until(deadline) != std::future_status::ready) return hresult::kTimedOut;
    return result.get();
  }

 private:
  void onConnected() override {
    connected_ = true;
    onRoom();
  }

  // So that the engine doesn't take a client that waits for a long listing for one that is gone.
  void onTick() override {
    if (!connected_ || !unsent_.empty()) return;
    wire::Append(unsent_, wire::Heartbeat());
    onRoom();
  }

  void onRoom() override {
    unsent_.consume(connection_->trySend(unsent_.bytes()));
    if (!unsent_.empty()) connection_->awaitRoom();
  }

  void onMessage(const wire::EngineMessage& message) override {
    if (const auto* end = std::get_if<wire::BrowseEnd>(&message))
      return finish(ResultOf(end->fault));
    const auto* entry = std::get_if<wire::BrowseEntry>(&message);
    if (!entry) throw wire::ProtocolError("no part of a listing");
    // Measured before the value is decoded, so that the one too many costs no memory.
    bytes_ += entry->name.size() * sizeof(char16_t) + entry->value.size();
    if (listing_.size() == kMostListingEntries || bytes_ > kMostListingBytes)
      return finish(hresult::kCacheOverflow);
    listing_.push_back({entry->kind, entry->name, wire::ReceivedValue(entry->value)});
  }

  void finish(HResult result) {
    connection_->close();
    result_.set_value(result);
  }

  void onLost(wire::Fault fault) override { result_.set_value(ResultOf(fault)); }

  // Owned by the loop's thread until it is stopped.
  BrowserListing& listing_;
  size_t bytes_ = 0;  // Of the names and values that have come.
  wire::ByteQueue unsent_;
  bool connected_ = false;
  std::promise<HResult> result_;
  const std::shared_ptr<EventLoop> loop_;
  std::shared_ptr<EngineSocket> connection_;
};

}  // namespace

HResult FetchListing(ISession& session, const vel::WideString& machine, const vel::WideString& path,
                     BrowserListing& listing) {
  const Deadline deadline = std::chrono::steady_clock::now() + kLongestListing;
  const wire::Browse question{path};
  if (wire::EncodedSize(question) > wire::kMaxPlainSize) return hresult::kInvalidPath;
  const HResult result = Request(session, question, listing).ask(machine, deadline);
  return result == hresult::kInvalidURL ? hresult::kInvalidPath : result;
}

}  // namespace kq::net
