#pragma once

#include <cstdarg>
#include <cstdint>

#include "hoskel.h"
#include "quarn/hxstatic/VarData.h"

// Between the attributes that callers know and the entries of a variable's dictionary. An attribute
// that hoskel.h doesn't name is QRBErrorInvalidArgument.
namespace kq::client {

VarData DefaultVariableAttributes();

// Stores 0 or null in `value`, which points to the attribute's type.
void ClearVariableAttributeOut(QRBVariableAttribute attribute, void* value);

// Leaves `value` alone when the dictionary has no such entry, and on failure.
void GetVariableAttributeEntry(const VarData& dictionary, QRBVariableAttribute attribute,
                               void* value);

// Takes the value from the next argument.
void SetVariableAttributeEntry(VarData& dictionary, QRBVariableAttribute attribute,
                               va_list arguments);

// Stores the limits for a buffer of `count` values, or none for 0. With `replace` the old limits go
// first, and the new ones are fitted to the kind of the variable's value.
void ApplyBufferingAttributes(VarData& dictionary, uint32_t count, bool replace);

}  // namespace kq::client
