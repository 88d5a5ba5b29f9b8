#include "demo/demo_game.h"

#include "demo/demo_models.h"
#include "wad/archive_writer.h"
#include "wad/tyre_positions.h"

namespace pitwright::demo {

// The demo game's car archive: every demo model and texture, and the
// collision mesh with the game's default wheel positions. The mesh goes in
// the middle, so readers cannot rely on it being first or last.
void writeDemoCarsWad(const fs::path& dir) {
    std::vector<ArchiveEntryData> entries;
    auto models = demoModelEntries();
    std::size_t half = models.size() / 2;
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i == half)
            entries.push_back({"cars\\car_collision_mesh.ct", collisionMeshBytes()});
        entries.push_back({models[i].first, std::move(models[i].second)});
    }
    writeArchive(dir / "cars.wad", entries);
}

} // namespace pitwright::demo
