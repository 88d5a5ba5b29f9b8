// The folder of the running program, where its CamTextures folder lies,
// whatever folder the program was started from.
#pragma once

#include "io/file_io.h"

namespace pitwright {

// The folder holding the running executable; argv0 serves where the system
// cannot tell (it is made absolute against the current folder).
fs::path programFolder(const char* argv0);

// programFolder's CamTextures folder, its name matched without regard to
// letter case.
fs::path camTexturesFolder(const fs::path& programFolder);

} // namespace pitwright
