#pragma once

#include "kq/vel/StringBase.h"

// The client's settings file: Quarn\quarn.ini in the public data folder if it exists, else
// quarn.ini in the Windows folder, whether that exists or not.
kq::vel::AnsiString GetQuarnINIFilePath();
