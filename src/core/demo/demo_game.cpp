/*
 * Builds the demo installation's executable and state file from pseudo-random filler with the
 * game's default team data patched over it. makeDemoGame creates the folder, then calls the four
 * file writers in turn. writeDemoExecutable and writeDemoStateFile each build a fresh TeamSet with
 * gameDefaults and turn it into byte patches laid on their filler, so every byte no patch covers
 * stays filler. The state file's checksum goes into its last four bytes after every other patch is
 * in place.
 */
#include "demo/demo_game.h"

#include "editor/group_defaults.h"
#include "game/exe_layout.h"
#include "game/exe_tables.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"
#include "model/defaults.h"

#include <cstring>

namespace pitwright::demo {

namespace {

// Deterministic filler, so two demo games are byte-identical.
Bytes filler(std::size_t size, std::uint32_t seed) {
    // Each byte is the top eight bits of one 32-bit xorshift step (shifts 13, 17, 5), so the same
    // size and seed always give the same bytes; a seed of 0 stays 0 and gives all-zero bytes.
    Bytes out(size);
    std::uint32_t x = seed;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return out;
}

// Offsets are not checked here, so the file must already be long enough for every patch; where
// patches overlap, the later one wins.
void applyPatches(Bytes& file, const std::vector<Patch>& patches) {
    for (const Patch& p : patches)
        std::memcpy(file.data() + p.offset, p.bytes.data(), p.bytes.size());
}

// Camera detail columns of our own: nearer cameras show more detail.
constexpr int kDetails[kCameraCount][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1},
                                           {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1},
                                           {0, 0, 0, 0}, {2, 2, 1, 1}, {2, 2, 1, 1}, {1, 1, 1, 1}};

// The game's own values: the editor's default groups, the detail columns
// above, and the carshape names as the game spells them.
TeamSet gameDefaults() {
    // The detail columns are set before the default groups are applied, starting at CamCarRear,
    // four values per camera record.
    TeamSet set;
    for (int i = 0; i < kCameraCount; ++i)
        for (int c = 0; c < 4; ++c)
            set.cameras.records[i].v[CamCarRear + c] = kDetails[i][c];
    SilentDialogs quiet;
    DefaultsContext ctx(set, quiet);
    for (DefaultGroup g :
         {DefaultGroup::Cameras, DefaultGroup::Cockpit, DefaultGroup::TCam, DefaultGroup::Wheel,
          DefaultGroup::Helmets, DefaultGroup::Arms, DefaultGroup::Rims, DefaultGroup::Brands,
          DefaultGroup::TeamNames, DefaultGroup::TeamData, DefaultGroup::DriverNames,
          DefaultGroup::DriverData})
        applyDefaults(g, ctx);
    // Each team's Slot takes the carshape name at the team's index in the defaults table.
    for (int t = 0; t < kTeamCount; ++t)
        set.teams[t].Slot = Defaults::Carshapes[t];
    set.switches.available = true;
    return set;
}

} // namespace

void writeDemoExecutable(const fs::path& dir, int build) {
    ExeLayout layout = ExeLayout::fromBuildByte(static_cast<std::uint8_t>(build));
    const ExeOffsets& o = layout.offsets();
    TeamSet set = gameDefaults();
    // The filler runs 4096 bytes past the end of the camera records at this build's offsets, so
    // the file length follows the build's layout and must also cover every other table written
    // below.
    Bytes exe = filler(o.cameraRecords + kCameraCount * kCameraRecordSize + 4096, 0x47503421u);
    // Reading this byte back with ExeLayout::fromBuildByte gives the same layout the offsets here
    // came from.
    exe[kBuildByteOffset] = static_cast<std::uint8_t>(build);
    applyPatches(exe, exeTablePatches(set, layout));
    Bytes perf = perfTableBytes(set);
    std::memcpy(exe.data() + o.perfTable, perf.data(), perf.size());
    // The name of default brand 1, written at the fixed width kBrandStringWidth.
    Bytes brand;
    WriteFixedString(brand, BrandStrings[Defaults::Brands[1]], kBrandStringWidth);
    std::memcpy(exe.data() + o.brandString, brand.data(), brand.size());
    // A plausible wheel reference: where the steering wheel sits in the car.
    Bytes reference;
    // Two floats, 0.455 then -0.12, in putF32's byte order: 8 bytes in all.
    putF32(reference, 0.455f);
    putF32(reference, -0.12f);
    std::memcpy(exe.data() + o.wheelReference, reference.data(), reference.size());
    saveFileAtomically(dir / "GP4.exe", exe);
}

void writeDemoStateFile(const fs::path& dir) {
    TeamSet set = gameDefaults();
    // A fixed length of 98304 bytes with its own seed, so it differs from the executable's filler.
    Bytes state = filler(98304, 0x53415645u);
    applyPatches(state, stateNamePatches(set));
    for (int t = 0; t < kTeamCount; ++t) {
        // Team 1's brand lives in the executable; its code slot holds Michelin.
        int brand = Defaults::Brands[t] == 0 ? 0 : 1;
        storeU32(state.data() + state_offsets::BrandCodes + 4 * t, BrandCodes[brand]);
    }
    // The checksum is taken last, over the buffer with every patch in place; any change to the
    // buffer after this line would leave it stale.
    storeU32(state.data() + state.size() - 4, stateChecksum(state));
    saveFileAtomically(dir / kStateFileName, state);
}

void makeDemoGame(const fs::path& dir, int build) {
    // create_directories reports no error when dir already exists, so only a real failure reaches
    // FileError.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw FileError(displayName(dir), "cannot be created: " + ec.message());
    // The directory must exist before any writer runs; each writer then builds its own file.
    writeDemoExecutable(dir, build);
    writeDemoStateFile(dir);
    writeDemoCarsWad(dir);
    writeDemoPictures(dir);
}

} // namespace pitwright::demo
