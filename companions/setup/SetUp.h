#pragma once

#include "kq/vel/StringBase.h"

namespace kq::setup {

// The folder with the companions that were built or installed together with this program.
vel::WideString CompanionFolder();

// Prepares this machine for Hoskel: registers the folder of the database libraries and plug-ins,
// and gives the configuration its root, its default project and the class "Tag". It changes only
// what is missing or out of date, and any number of processes may run it at once.
//
// Throws the library's exceptions, with a message that says what went wrong.
void SetUpMachine(const vel::WideString& companionFolder = CompanionFolder());

}  // namespace kq::setup
