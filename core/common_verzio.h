#pragma once
// The version reader lives below the programs, since dbvault reads the main program's version too.
#include "platform/version/fileversion.h"
