#pragma once

// The functions of RODEZUV. Each factory returns new guts whose one reference is the caller's, and
// fails by throwing, never by returning null. What it is given is copied, unless it says otherwise.

#include <cstdint>

#include "interfaces/Export.h"
#include "interfaces/VarDataGuts.h"

HOSKEL_EXPORT IAnsiStringGuts* NewAnsiGuts(const char* text);
HOSKEL_EXPORT IAnsiStringGuts* NewAnsiGutsLen(const char* characters, uint32_t length);
HOSKEL_EXPORT IUnicodeStringGuts* NewUnicodeGuts(const char16_t* text);
HOSKEL_EXPORT IUnicodeStringGuts* NewUnicodeGutsLen(const char16_t* units, uint32_t count);
HOSKEL_EXPORT IRawGuts* NewRawGuts(const uint8_t* bytes, uint32_t length);
HOSKEL_EXPORT ICellGuts* NewCellGuts(uint16_t first, uint16_t second, const VarData* value);
HOSKEL_EXPORT IVectorGuts* NewVectorGuts();
HOSKEL_EXPORT IDictionaryGuts* NewVarDataDictionary();
HOSKEL_EXPORT ITimeValueGuts* NewVarDataSSTimeValue(const kq::vel::AbsTime* time);
HOSKEL_EXPORT IGXVariantGuts* NewVarDataGXVariant(const uint16_t* words, uint32_t wordCount,
                                                  const uint8_t* data, uint32_t dataLength);
HOSKEL_EXPORT IFlexDataGuts* NewVarDataFlexData(const kq::vel::FlexData* value);

// Takes over the value's buffer and leaves the value empty.
HOSKEL_EXPORT IFlexDataGuts* NewVarDataFlexDataByMove(kq::vel::FlexData* value);

// Converts a plain value and keeps its type: Null gives the empty FlexData, and a rectangular
// Vector of one type an array. UnableToConvert for a value that no FlexData stands for (a Cell, a
// Dictionary, a mixed or ragged Vector).
HOSKEL_EXPORT IFlexDataGuts* NewVarDataFlexDataFromVarData(const VarData* value);

// Read what the guts' write() wrote and move the cursor past it. Any other bytes raise
// DeserializationError and leave the cursor where it was.
HOSKEL_EXPORT IFlexDataGuts* DeserializeVarDataFlexData(const uint8_t** cursor, const uint8_t* end);
HOSKEL_EXPORT IGXVariantGuts* DeserializeVarDataGXVariant(const uint8_t** cursor,
                                                          const uint8_t* end);

// Frees the text form of a dictionary.
HOSKEL_EXPORT void hxd_free(void* memory);
