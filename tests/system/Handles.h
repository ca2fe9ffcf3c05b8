#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "hoskel.h"

namespace kq::test {

template <auto kDispose>
struct Disposer {
  void operator()(auto* handle) const { kDispose(handle); }
};

using Data = std::unique_ptr<QRBDataHandle, Disposer<QRBDisposeData>>;
using Connection = std::unique_ptr<QRBConnectionHandle, Disposer<QRBDispose>>;
using Browser = std::unique_ptr<QRBBrowserHandle, Disposer<QRBDisposeBrowser>>;

// Throws unless `result` is a success, which ends the test, or the child process, with its message.
void Must(QRBError result);

// The handle that `create` stores, which must succeed:
//   Make<Browser>([](QRBBrowser* out) { return QRBCreateBrowser(out); })
template <class Owner, class Create>
Owner Make(Create create) {
  typename Owner::pointer handle = nullptr;
  Must(create(&handle));
  return Owner(handle);
}

Data Number(double value);
// Nothing unless `data` holds a double.
std::optional<double> NumberOf(QRBData data);
// Nothing if `data` came without.
std::optional<QRBQuality> QualityOf(QRBData data);
std::optional<uint64_t> TimeOf(QRBData data);

QRBConnectionStatus StatusOf(const Connection& connection);
uint32_t BufferCountOf(const Connection& connection);

}  // namespace kq::test
