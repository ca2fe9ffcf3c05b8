#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Require.h"
#include "kq/vel/Utf8.h"
#include "kq/vel/exception/Exceptions.h"

// Bytes that decode are the one encoding of their text, and any text survives being encoded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kq::vel;
  using kq::test::Require;

  try {
    const std::u16string text = Utf8ToWide(data, NumericCast<uint32_t>(size));
    Require(WideToUtf8(text) == std::string_view(reinterpret_cast<const char*>(data), size),
            "one encoding");
  } catch (const InvalidSequence&) {
    // The only way in which malformed input may end.
  }

  const WideString units = BytesToWideString(data, data + size);
  const std::string bytes = WideToUtf8(units);
  Require(Utf8ToWide(reinterpret_cast<const uint8_t*>(bytes.data()),
                     NumericCast<uint32_t>(bytes.size())) == units.view(),
          "round trip");
  return 0;
}
