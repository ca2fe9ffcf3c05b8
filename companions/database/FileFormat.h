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

// Writes the tables into a new, empty file.
void Create(SqlConnection& sql);

// Whether the file is ready for use. It isn't when it has its names indexed for a system that
// compares them differently. A file that is empty, foreign, damaged or newer is an Error.
bool IsPrepared(SqlConnection& sql);

// Makes it ready, in a transaction of its own. The caller holds the gate.
void Prepare(SqlConnection& sql);

vel::Guid ReadConfigurationId(SqlConnection& sql);

}  // namespace kq::database
