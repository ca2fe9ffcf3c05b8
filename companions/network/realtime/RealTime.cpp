/*
 * Lets a client open engine items: NewQuarnRealTime ties a receiver to a started network, and
 * createItem on the resulting object makes one item per call. The URL's machine picks the link,
 * and a new channel carries the receiver and the client's context. Each item shares ownership of
 * the network, which so outlives this object while items remain.
 */
#include "interfaces/RealTime.h"

#include "kq/vel/QuarnURL.h"
#include "kq/vel/exception/Exceptions.h"
#include "network/Guarded.h"
#include "network/realtime/RealTimeItem.h"

namespace kq::net {
namespace {

// Nothing for a text that is not \\machine\..., or that no message could hold.
std::optional<vel::WideString> MachineOf(const vel::WideString& text) {
  if (wire::EncodedSize(wire::Open{0, false, false, 0, text}) > wire::kMaxPlainSize)
    return std::nullopt;
  try {
    const vel::QuarnURL url(text);
    // A machine-relative URL names no machine, so "." stands for it; \\plant\line1 gives "plant".
    if (url.kind() == vel::QuarnURL::Kind::MachineRelative) return u".";
    if (url.kind() == vel::QuarnURL::Kind::Absolute) return url[0].name();
    return std::nullopt;
  } catch (const vel::Exception&) {
    // Text that can't be parsed ends like a relative URL: createItem answers kInvalidURL.
    return std::nullopt;
  }
}

// The request with zero in the fields that it doesn't set.
ItemRequest Masked(ItemRequest request) {
  // Fields outside the mask may hold anything. With only Access in the mask, a bufferSize of 50
  // becomes 0, so a writer gets no buffer.
  if (!(request.mask & ItemRequest::Access)) request.access = 0;
  if (!(request.mask & ItemRequest::BufferSize)) request.bufferSize = 0;
  return request;
}

class RealTime final : public ComObject<IQuarnRealTime> {
 public:
  RealTime(std::shared_ptr<Network> network, ComPtr<IQuarnRealTimeReceiver3> receiver)
      : network_(std::move(network)), receiver_(std::move(receiver)) {}

  HResult createItem(const char16_t* url, void* context, const ItemRequest* request,
                     IUnknown** item) override {
    if (!url || !request || !item) return hresult::kInvalidPointer;
    *item = nullptr;
    return GuardedHResult([&] {
      const std::optional<vel::WideString> machine = MachineOf(url);
      if (!machine) return hresult::kInvalidURL;
      Link* const link = network_->linkTo(*machine);
      if (!link) return hresult::kSocketsNotStarted;

      const ItemRequest wanted = Masked(*request);
      auto channel =
          std::make_shared<Channel>(network_->newItemId(), url, wanted, receiver_, context);
      // If this throws, `*item` is still null.
      ComPtr<IQuarnRealTimeItem> made =
          MakeComObject<RealTimeItem>(network_, *link, std::move(channel), wanted.bufferSize);
      *item = made.detach();
      return hresult::kOk;
    });
  }

  HResult flush(uint32_t milliseconds) override {
    return GuardedHResult([&] { return network_->flush(milliseconds); });
  }

 private:
  const std::shared_ptr<Network> network_;
  const ComPtr<IQuarnRealTimeReceiver3> receiver_;
};

}  // namespace
}  // namespace kq::net

bool NewQuarnRealTime(uint32_t, kq::IUnknown* receiver, kq::IUnknown** object) {
  using namespace kq;
  if (!receiver || !object) return false;
  *object = nullptr;
  ComPtr<IQuarnRealTimeReceiver3> listener;
  // Comes before the network is started, so a receiver without this interface starts nothing.
  if (Failed(Query(*receiver, listener))) return false;
  return Succeeded(net::GuardedHResult([&] {
    std::shared_ptr<net::Network> network = net::Network::start();
    if (!network) return hresult::kSocketsNotStarted;
    *object = MakeComObject<net::RealTime>(std::move(network), std::move(listener)).detach();
    return hresult::kOk;
  }));
}
