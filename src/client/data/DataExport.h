#pragma once

#include <utility>

#include "client/data/QuarnData.h"
#include "hoskel.h"

// How the data exports get at a handle. Values are built and taken apart with no handle locked, so
// no thread ever holds two, and copying a large array holds up nobody.
namespace kq::client {

// The data as it is now. It shares the value, which is never changed in place.
inline QuarnData CopyOfData(QRBData handle) { return CheckDataHandle(handle)->clone(); }

// `fill` sets the value of an empty QuarnData, which becomes a new handle.
template <class Fill>
void CreateData(QRBData* handle, Fill fill) {
  *handle = nullptr;
  QuarnData data;
  fill(data);
  *handle = DataHandles::add(std::move(data));
}

// The same, but the value replaces that of a handle.
template <class Fill>
void SetData(QRBData handle, Fill fill) {
  CheckDataHandle(handle);
  QuarnData data;
  fill(data);
  CheckDataHandle(handle)->swapValue(data);
}

}  // namespace kq::client
