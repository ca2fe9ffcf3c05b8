#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/Require.h"
#include "platform/posix/RegistryTree.h"

using kq::platform::RegistryTree;

// Whatever can be read is written in a form that reads back as the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto tree = RegistryTree::parse({reinterpret_cast<const char*>(data), size});
  if (!tree) return 0;

  const std::string text = tree->text();
  const auto reread = RegistryTree::parse(text);
  kq::test::Require(reread && reread->text() == text, "round trip");
  return 0;
}
