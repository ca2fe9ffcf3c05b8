#include "client/NameLists.h"

#include <utility>
#include <vector>

#include "client/CallerMemory.h"
#include "client/Errors.h"

namespace kq::client {
namespace {

const vel::WideString& NameOf(const vel::WideString& name) { return name; }

const vel::WideString& NameOf(const vel::QuarnURL& url) {
  Require(!url.empty(), QRBErrorUnexpected);
  return url[url.size() - 1].name();
}

template <class Item>
void ReleaseNames(const vel::Vector<Item>& items, QRBStringList* list, uint32_t* count) {
  std::vector<CallerString> names;
  names.reserve(items.size());
  for (const Item& item : items) {
    const vel::AnsiString name(NameOf(item));
    names.push_back(NewCallerBuffer(name.c_str(), name.length()));
  }
  ReleaseStringList(std::move(names), list, count);
}

}  // namespace

void ClearListOuts(QRBStringList* list, uint32_t* count) {
  Require(list && count);
  *list = nullptr;
  *count = 0;
}

void WideStringsToCArray(const vel::Vector<vel::WideString>& names, QRBStringList* list,
                         uint32_t* count) {
  ReleaseNames(names, list, count);
}

void URLNamesToCArray(const vel::Vector<vel::QuarnURL>& urls, QRBStringList* list,
                      uint32_t* count) {
  ReleaseNames(urls, list, count);
}

}  // namespace kq::client
