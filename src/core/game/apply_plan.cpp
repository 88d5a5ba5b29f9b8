/*
 * Builds in memory the bytes Apply All would write: the executable's patched image, the state
 * file's patched image with a new trailing checksum, and the car archive's wheel patches and
 * cockpit rewrite. The byte functions take the current content by value, patch it and return it,
 * so a caller can compare old and new.
 */
#include "game/apply_plan.h"

#include "game/exe_tables.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"

namespace pitwright {

Bytes plannedExeBytes(const Editor& editor, Bytes current) {
    const fs::path exe = editor.exePath();
    std::vector<Patch> patches = exeTablePatches(editor.set, editor.layout, editor.carshapeFields);
    if (auto brand = exeBrandStringPatch(editor.set, editor.layout))
        patches.push_back(*brand);
    patches.push_back({editor.layout.offsets().perfTable, perfTableBytes(editor.set)});
    // In the order the game's tables were always written, so where two
    // ranges meet the later one wins as before.
    applyPatches(current, patches, exe);
    return current;
}

Bytes plannedStateBytes(const Editor& editor, Bytes current) {
    const fs::path state = editor.statePath();
    // Checked before any patch, so a short file throws with nothing patched.
    if (current.size() < state_offsets::MinimumSize)
        throw FileError(displayName(state), "file is too short: it holds " +
                                                std::to_string(current.size()) + " bytes, " +
                                                std::to_string(state_offsets::MinimumSize) +
                                                " are needed; nothing was written");
    applyPatches(current, brandCodePatches(editor.set), state);
    // The names as the file holds them now, so unchanged ones keep their bytes.
    const std::vector<Patch> names = stateNamePatches(editor.set, current);
    applyPatches(current, names, state);
    // The last four bytes take the checksum of the buffer with brand codes and names already in,
    // so this patch must come last.
    Patch sum{current.size() - 4, {}};
    putU32(sum.bytes, stateChecksum(current));
    applyPatches(current, {sum}, state);
    return current;
}

ArchivePlan plannedArchiveChanges(const Editor& editor) {
    ArchivePlan plan;
    const fs::path wad = editor.wadPath();
    // No archive gives an empty plan.
    if (!archiveExists(wad))
        return plan;
    if (auto patches = tyrePositionPatches(wad, editor.tyres))
        for (Patch& p : *patches)
            if (readFileRange(wad, p.offset, p.bytes.size(), "wheel positions") != p.bytes)
                plan.wheelPatches.push_back(std::move(p));
    if (editor.archive.hasIndex())
        plan.rewrite = editor.archive.cockpitTexturePlan(wad, teamCarshapes(editor.set));
    return plan;
}

} // namespace pitwright
