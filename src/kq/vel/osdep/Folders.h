#pragma once

#include "kq/vel/StringBase.h"

// The folders of an installation. Each comes from the registry when it is set there, and is read
// afresh on every call. None of them is created here.
namespace kq::vel::osdep {

// Where the data of all users lies; empty when not even the system's folder for that is known.
WideString GetPublicAppDataDir();

WideString DefaultDatabaseName();
WideString DefaultDatabasePath();

// Where shared components are installed. Throws NotFound2 when there is no program files folder.
WideString GetKQSharedDir();
WideString GetKQSharedDir32();
WideString GetKQSharedDirImpl(bool use32BitView);

// The variable engine's folder, which holds its plug-ins.
WideString GetDorvikDataDir();

}  // namespace kq::vel::osdep
