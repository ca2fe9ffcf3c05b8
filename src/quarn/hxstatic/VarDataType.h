#pragma once

#include <cstdint>

// Marks the kinds whose payload is a pointer to guts.
inline constexpr uint16_t VarDataGutsBit = 0x1000;
// Marks the vector kind.
inline constexpr uint16_t VarDataArrayBit = 0x2000;

// Bits 0-15 of a VarData's type word. These codes are stored and sent.
enum class VarDataType : uint16_t {
  Empty = 0x0000,
  Null = 0x0001,
  Bool = 0x0002,
  Number = 0x0003,
  DateTime = 0x0004,  // Nanoseconds since 1899-12-30 00:00.
  Reserved8 = 0x0008,
  Reserved11 = 0x000B,
  Opaque32 = 0x000D,
  UInt64 = 0x0011,
  AnsiString = 0x1005,
  UnicodeString = 0x1006,
  Raw = 0x1009,
  Cell = 0x100A,
  Dictionary = 0x100C,
  SkippedBlock = 0x100E,  // Only met in serialised input, where it reads as Null.
  Timestamp = 0x100F,
  TimeValue = 0x1010,
  GXVariant = 0x1012,
  FlexData = 0x1013,
  Vector = 0x3007,
};

// Bits 16-19 of a Number's type word: the kind of number that its double stands for.
enum class VarDataNumberFormat : uint8_t {
  Double = 0,
  Int8 = 1,
  Int16 = 2,
  Int32 = 3,
  UInt8 = 4,
  UInt16 = 5,
  UInt32 = 6,
  Single = 7,
  Bits32 = 8,  // The result of a bitwise operation; shown in hexadecimal.
};

// The readers of serialised values and of GX variants refuse more containers than this inside one
// another.
inline constexpr uint32_t kMaxVarDataNesting = 128;
