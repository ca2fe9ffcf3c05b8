#pragma once

#include <optional>

#include "client/CallerMemory.h"
#include "hoskel.h"
#include "interfaces/Browser.h"
#include "kq/vel/Noncopyable.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::client {

// An item of a listing as callers get it.
struct ListedItem {
  CallerString name;
  bool isLeaf = false;
  QRBItemType type = QRBItemUnknown;
  std::optional<VarData> value;
};

// A record for the network layer to fill, which frees what the layer has put in it.
class BrowseRecord : vel::Noncopyable {
 public:
  ~BrowseRecord();

  BrowseItem* put() { return &item_; }
  ListedItem read(bool withValue) const;

 private:
  bool has(BrowseItem::Field field) const { return (item_.mask & field) != 0; }
  std::optional<VarData> value() const;

  BrowseItem item_{};
};

}  // namespace kq::client
