// The synthetic game installation that tests and the demo run on: an
// executable of either known build, a state file, the car archive and the
// team pictures, all made by our own writers with the game's default values.
#pragma once

#include "io/file_io.h"

namespace pitwright::demo {

// Writes a complete installation into dir (created when missing).
void makeDemoGame(const fs::path& dir, int build);

// Parts of the installation, each in its own unit.
void writeDemoExecutable(const fs::path& dir, int build);
void writeDemoStateFile(const fs::path& dir);
void writeDemoCarsWad(const fs::path& dir);
void writeDemoPictures(const fs::path& dir);

// The CamTextures folder dir for the demo game: the preview's own pictures
// and one picture for every texture of the demo's car models.
void writeDemoCamTextures(const fs::path& dir);

} // namespace pitwright::demo
