#pragma once

#include "database/Sqlite.h"
#include "kq/vel/osdep/Folders.h"
#include "kq/vel/osdep/Path.h"

// The one file that holds a machine's configuration.
namespace kq::database {

inline vel::WideString ConfigurationPath() {
  return vel::osdep::JoinPath(vel::osdep::GetPublicAppDataDir(), u"Dorvik\\configuration.db");
}

// Gives a new connection the settings that make a commit durable.
void Configure(SqlConnection& sql);

// Whether the file is ready for use. It isn't when it is new, or has its names indexed for a
// system that compares them differently. A file that is foreign, damaged or newer is an Error.
bool IsPrepared(SqlConnection& sql);

// Makes it ready, in a transaction of its own. The caller holds the gate.
void Prepare(SqlConnection& sql);

vel::Guid ReadConfigurationId(SqlConnection& sql);

}  // namespace kq::database
