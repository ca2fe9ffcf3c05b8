/*
 * Passes each input to FuzzStream, with TakeClientMessage as the function to drive.
 */
#include "fuzz/WireFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kq::test::FuzzStream({data, size}, kq::wire::TakeClientMessage);
  return 0;
}
