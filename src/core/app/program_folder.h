// The folder of the running program, where its CamTextures folder lies,
// whatever folder the program was started from.
#pragma once

#include "io/file_io.h"

namespace pitwright {

// The folder holding the running executable; argv0 serves where the system
// cannot tell (it is made absolute against the current folder).
fs::path programFolder(const char* argv0);

} // namespace pitwright
