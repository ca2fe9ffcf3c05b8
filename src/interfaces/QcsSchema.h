#pragma once

#include <cstdint>

#include "kq/vel/Guid.h"

// The classes of the configuration database and the ids of their properties. Process, Folder and
// Monad derive from Node and have its properties too.
namespace kq::schema {

// The top byte of a property's id.
enum class ValueType : uint8_t {
  Reference = 0x20,
  U32 = 0x58,
  I32 = 0x5A,
  F64 = 0x68,
  String = 0xB8,
  Guid = 0xE0,
  Blob = 0xE2,  // Also a string array.
  ReferenceArray = 0xEE,
};

constexpr ValueType TypeOf(uint32_t property) { return static_cast<ValueType>(property >> 24); }

// Every object has it, and it can't be written.
inline constexpr uint32_t kClassProperty = 0xE0C10003;

struct Node {
  static constexpr vel::Guid kClass{
      0xF9415CC0, 0x196C, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kText06 = 0xB8C00006,
    kParent = 0x20C00007,
    kChildren = 0xEEC00008,
    kName = 0xB8C00009,
    kACL = 0xE2C0000A,
  };
};

struct Process {
  static constexpr vel::Guid kClass{
      0x948640E0, 0x196D, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kMachineA = 0xB8C0000B,
    kDatabaseFolderA = 0xB8C0000C,
    kOption = 0x58C0000D,
    kText0E = 0xB8C0000E,
    kRunning = 0x5AC0000F,
    kFlagA = 0x5AC00010,
    kDatabaseProduct = 0xB8C00011,
    kDatabaseNameA = 0xB8C00012,
    kMachineB = 0xB8C00013,
    kDatabaseNameB = 0xB8C00014,
    kDatabaseFolderB = 0xB8C00015,
    kFlagB = 0x5AC00016,
    kTime = 0x68C00017,
    kAttributes = 0xE2C00018,
  };
};

struct Folder {
  static constexpr vel::Guid kClass{
      0xB8EBABE4, 0x196E, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
};

struct Monad {
  static constexpr vel::Guid kClass{
      0xD2E05ACF, 0x196E, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kClassName = 0xB8C0000B,
    kConnections = 0xEEC0000C,
    kAttributes = 0xE2C0000D,
    kValue0E = 0xE2C0000E,
  };
};

struct Project {
  static constexpr vel::Guid kClass{
      0x8D1327E0, 0x1970, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kSettings = 0xEEC00006,
    kMachine = 0xB8C00007,
    kDatabaseFolder = 0xB8C00008,
    kSerialPorts = 0xEEC00009,
    kFlag0A = 0x5AC0000A,
    kProcesses = 0xEEC0000B,
    kActive = 0x5AC0000C,
    kName = 0xB8C0000D,
    kACL = 0xE2C0000E,
    kCredentials = 0xE2C0000F,
    kText10 = 0xB8C00010,
    kDatabaseName = 0xB8C00011,
    kCredentials2 = 0xE2C00012,
  };
};

struct Class {
  static constexpr vel::Guid kClass{
      0x6FAC02D3, 0x196C, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kName = 0xB8C00006,
    kFlags = 0xE2C08007,
    kText08 = 0xB8C00008,
    kValue09 = 0x58C00009,
    kLibraryPath = 0xB8C0000A,
  };
};

struct ClassConfiguration {
  static constexpr vel::Guid kClass{
      0x33E1A2DF, 0x196C, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kName = 0xB8C00006,
    kValue = 0xE2C00007,
  };
};

struct Connection {
  static constexpr vel::Guid kClass{
      0xF7A523BB, 0x196F, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kSource = 0xB8C00006,
    kSinkPath = 0xB8C00007,
    kOwner = 0x20C00008,
  };
};

struct SerialPort {
  static constexpr vel::Guid kClass{
      0xCE5509E7, 0x1970, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kPortType = 0x58C00006,
    kModemInit = 0xB8C00007,
    kModemMonitorInit = 0xB8C00008,
    kModemDialPrefix = 0xB8C00009,
    kModemRetries = 0x58C0000A,
    kModemLocalResponse = 0x58C0000B,
    kModemWaitForConnect = 0x58C0000C,
    kModemPause = 0x58C0000D,
    kModemATHangup = 0x5AC0000E,
    kModemGuardTime = 0x58C0000F,
    kModemEscapeSequence = 0xB8C00010,
    kModemHangupString = 0xB8C00011,
    kRadioCTSTimeout = 0x58C00012,
    kRadioCTSAlarm = 0x5AC00013,
    kRadioRTSDelayOff = 0x58C00014,
    kAlarmPriority = 0x58C00015,
    kAlarmArea = 0xB8C00016,
    kAlarmLog = 0x5AC00017,
    kAlarmAckType = 0x58C00018,
    kPortNumber = 0x58C00019,
    kProjectName = 0xB8C0001A,
  };
};

struct Dorvik {
  static constexpr vel::Guid kClass{
      0x619299C0, 0x1973, 0x11DA, {0x80, 0xDA, 0x87, 0xB1, 0x3D, 0xD1, 0xC8, 0xE7}};
  enum : uint32_t {
    kClasses = 0xEEC00006,
    kProjects = 0xEEC00007,
    kProcesses = 0xEEC00008,
    kACL = 0xE2C00009,
  };
};

}  // namespace kq::schema
