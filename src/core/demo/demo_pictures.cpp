#include "demo/demo_game.h"

namespace pitwright::demo {

// The team pictures of the demo game; filled in with the picture writer.
void writeDemoPictures(const fs::path&) {}

} // namespace pitwright::demo
