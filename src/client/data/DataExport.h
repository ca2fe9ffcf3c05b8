#pragma once

#include <utility>

#include "client/data/QuarnData.h"
#include "hoskel.h"

// How the data exports get at a handle. A handle's lock is held only to share its value, to swap
// one in, or to read a fixed-size field: values are built, copied, taken apart and let go with it
// let go, so no thread ever holds two, and copying a large array holds up none of its readers.
// Writers of one handle that change its value take turns (DataHandles::Writer), and one that
// replaces it waits for such a turn, so that none of them loses another's change.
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

// The same, but the value replaces that of a handle. The handle is checked first; `fill` may lock
// other handles, so it runs with none locked. Should the handle be disposed of meanwhile, the value
// goes nowhere, and the call fails as the handle is invalid. A change in progress (ChangeData) is
// waited for, and the value that is replaced is let go with the handle unlocked.
template <class Fill>
void SetData(QRBData handle, Fill fill) {
  const DataHandles::Ticket ticket(handle);
  QuarnData data;
  fill(data);
  DataHandles::store(ticket, [&](QuarnData& stored) { stored.swapValue(data); });
}

// `change` alters a copy of the data as it is, in this writer's turn, and the handle of the ticket
// takes its value, unless it has ended since; `change` must lock no handle. The value that is
// replaced is let go with the handle unlocked.
template <class Change>
void ChangeData(const DataHandles::Ticket& ticket, Change change) {
  const DataHandles::Writer writer(ticket);
  QuarnData data = writer.lock()->clone();
  change(data);
  writer.lock()->swapValue(data);
}

template <class Change>
void ChangeData(QRBData handle, Change change) {
  ChangeData(DataHandles::Ticket(handle), change);
}

}  // namespace kq::client
