#include "demo/demo_game.h"

namespace pitwright::demo {

// The car archive of the demo game; filled in with the archive writer.
void writeDemoCarsWad(const fs::path&) {}

} // namespace pitwright::demo
