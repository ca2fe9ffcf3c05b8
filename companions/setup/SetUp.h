#pragma once

#include "kq/vel/StringBase.h"

namespace kq::setup {

// The folder with the companions that were built or installed together with this program.
vel::WideString CompanionFolder();

// How much of the configuration file is checked before it is used: what is read, or all of it,
// which takes time in proportion to its size.
enum class FileCheck { AsRead, Whole };

// Prepares this machine for Hoskel: registers the folder of the database libraries and plug-ins,
// and gives the configuration its root, its default project and the class "Tag". It changes only
// what is missing or out of date, and any number of processes may run it at once. A damaged file
// is left as it is.
//
// Throws the library's exceptions, with a message that says what went wrong.
void SetUpMachine(const vel::WideString& companionFolder = CompanionFolder(),
                  FileCheck check = FileCheck::AsRead);

}  // namespace kq::setup
