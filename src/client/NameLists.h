#pragma once

#include <cstdint>

#include "hoskel.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"

// Lists of names for the caller, in the ANSI code page. A failure leaves the outs alone.
namespace kq::client {

// How every list export begins: QRBErrorInvalidArgument unless both are there.
void ClearListOuts(QRBStringList* list, uint32_t* count);

void WideStringsToCArray(const vel::Vector<vel::WideString>& names, QRBStringList* list,
                         uint32_t* count);

// The last name of each URL, without quotes.
void URLNamesToCArray(const vel::Vector<vel::QuarnURL>& urls, QRBStringList* list, uint32_t* count);

}  // namespace kq::client
