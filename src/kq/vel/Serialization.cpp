/*
 * Throws out of line, so Serialization.h's inline checks need no exception header.
 */
#include "kq/vel/Serialization.h"

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel {

void ThrowBufferOverflow() { throw BufferOverflow(); }

void ThrowDeserializationError() { throw DeserializationError(); }

}  // namespace kq::vel
