#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hoskel.h"

// What the exports hand out, copied and given back.
namespace kq::test {

using Names = std::vector<std::string>;

// A pointer that an export is expected to overwrite.
template <class Pointer>
Pointer Stale() {
  static int64_t target = 0;
  return reinterpret_cast<Pointer>(&target);
}

// "(null)" for null.
inline std::string TakeString(char* text) {
  std::string copy = text ? text : "(null)";
  QRBFreeMemory(text);
  return copy;
}

inline Names TakeList(QRBStringList list, uint32_t count) {
  EXPECT_EQ(list == nullptr, count == 0);
  if (count == 0) return {};
  std::vector<char*> strings(count);
  EXPECT_EQ(QRBHandleToStrings(list, strings.data(), count), QRBSuccess);
  Names names;
  for (char* text : strings) names.push_back(TakeString(text));
  return names;
}

// The result of a list export that must succeed: Listed(QRBGetFolders, "plant").
template <class Function, class... Arguments>
Names Listed(Function function, Arguments... arguments) {
  auto* list = Stale<QRBStringList>();
  uint32_t count = 1;
  const QRBError result = function(arguments..., &list, &count);
  EXPECT_EQ(result, QRBSuccess);
  return result == QRBSuccess ? TakeList(list, count) : Names();
}

// The code of a list export that must leave an empty list.
template <class Function, class... Arguments>
QRBError ListFailure(Function function, Arguments... arguments) {
  auto* list = Stale<QRBStringList>();
  uint32_t count = 1;
  const QRBError result = function(arguments..., &list, &count);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0U);
  return result;
}

}  // namespace kq::test
