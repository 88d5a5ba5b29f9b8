/*
 * Reads and writes the game's names and numbers in the state file, its trailing checksum, and the
 * performance table held in the executable. ReadGameState reads the names from the start of the
 * state file, warns when the checksum does not match, reads the table at the layout's offset in
 * the executable, and replaces editor.set only after every read has succeeded. The writing side
 * does not write: perfTableBytes and stateNamePatches return bytes and patches, and
 * UpdateStateChecksum recomputes the last four bytes after a change. Each reader must keep the
 * same field order as its writer.
 */
#include "game/state_file.h"

#include "model/conversions.h"

#include <algorithm>

namespace pitwright {

using namespace state_offsets;

// The layout is: PQ for every team, then PR for every team, then QA and RA interleaved per driver,
// then QV and RV per driver, then FA per team, then CG as one byte per team.
void readPerfTable(ByteReader& r, TeamSet& set) {
    const char* what = "performance table";
    for (auto& t : set.teams)
        t.PQ = powerFromStored(r.u16(what));
    for (auto& t : set.teams)
        t.PR = powerFromStored(r.u16(what));
    for (auto& d : set.drivers) {
        d.QA = word16FromStored(r.u16(what));
        d.RA = word16FromStored(r.u16(what));
    }
    for (auto& d : set.drivers) {
        d.QV = word16FromStored(r.u16(what));
        d.RV = word16FromStored(r.u16(what));
    }
    for (auto& t : set.teams)
        t.FA = word16FromStored(r.u16(what));
    for (auto& t : set.teams)
        t.CG = byteFromStored(r.u8(what));
}

Bytes perfTableBytes(const TeamSet& set) {
    Bytes out;
    out.reserve(kPerfTableSize);
    for (const auto& t : set.teams)
        putU16(out, powerToStored(t.PQ));
    for (const auto& t : set.teams)
        putU16(out, powerToStored(t.PR));
    for (const auto& d : set.drivers) {
        putU16(out, word16ToStored(d.QA));
        putU16(out, word16ToStored(d.RA));
    }
    for (const auto& d : set.drivers) {
        putU16(out, word16ToStored(d.QV));
        putU16(out, word16ToStored(d.RV));
    }
    for (const auto& t : set.teams)
        putU16(out, word16ToStored(t.FA));
    for (const auto& t : set.teams)
        out.push_back(byteToStored(t.CG));
    return out;
}

// Every byte except the last four, which hold the checksum, goes into two 16-bit sums: s is a
// plain sum, and r is rotated left by 3 bits before each add. Fixed offsets are added at the end,
// with s in the low half and r in the high half. For the bytes {1,2,0,0,0,0}, s=3 and
// r=(1<<3)+2=10, so the result is 0x846F8068. Input shorter than 4 bytes gives the offsets alone.
std::uint32_t stateChecksum(std::span<const std::uint8_t> file) {
    std::uint16_t s = 0, r = 0;
    std::size_t end = file.size() >= 4 ? file.size() - 4 : 0;
    for (std::size_t i = 0; i < end; ++i) {
        s = static_cast<std::uint16_t>(s + file[i]);
        r = static_cast<std::uint16_t>(((r << 3) | (r >> 13)) + file[i]);
    }
    s = static_cast<std::uint16_t>(s + 0x8065);
    r = static_cast<std::uint16_t>(r + 0x8465);
    return static_cast<std::uint32_t>(s) | (static_cast<std::uint32_t>(r) << 16);
}

StateChecksums stateFileChecksums(const fs::path& stateFile) {
    const std::uint64_t size = fileSizeOf(stateFile);
    // Below 4 bytes, size - 4 would wrap around, so the file is rejected first.
    if (size < 4)
        throw FileError(displayName(stateFile), "file is too short to hold a checksum");
    // Read in blocks, so a file of any size costs no more than one block.
    constexpr std::size_t kBlock = 1 << 16;
    std::uint16_t s = 0, r = 0;
    // This is the same sum as stateChecksum. For a 70000-byte file, 69996 bytes are read, in
    // blocks of 65536 and 4460.
    for (std::uint64_t at = 0; at < size - 4; at += kBlock) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - 4 - at));
        for (std::uint8_t b : readFileRange(stateFile, at, n, "checksum")) {
            s = static_cast<std::uint16_t>(s + b);
            r = static_cast<std::uint16_t>(((r << 3) | (r >> 13)) + b);
        }
    }
    s = static_cast<std::uint16_t>(s + 0x8065);
    r = static_cast<std::uint16_t>(r + 0x8465);
    Bytes stored = readFileRange(stateFile, size - 4, 4, "checksum");
    return {static_cast<std::uint32_t>(s) | (static_cast<std::uint32_t>(r) << 16),
            loadU32(stored.data()), size};
}

// The patch overwrites the last four bytes with the computed sum, whatever they held before.
std::uint32_t UpdateStateChecksum(const fs::path& stateFile) {
    StateChecksums sums = stateFileChecksums(stateFile);
    Patch patch{sums.size - 4, {}};
    putU32(patch.bytes, sums.computed);
    patchFile(stateFile, {patch});
    return sums.computed;
}

void WriteFixedString(Bytes& out, std::string_view text, std::size_t width) {
    std::string field = nameToField(text, width);
    out.insert(out.end(), field.begin(), field.end());
}

namespace {

// An unchanged name keeps every byte of its field, also what follows its end.
void writeNameField(Bytes& out, std::string_view name, std::size_t width,
                    std::span<const std::uint8_t> current, std::size_t offset) {
    // A field that fits inside current and still decodes to the same name is copied as it is. An
    // unchanged name therefore yields identical bytes; anything else is rebuilt by nameToField.
    if (offset + width <= current.size()) {
        std::string_view field(reinterpret_cast<const char*>(current.data() + offset), width);
        if (nameFromField(field) == name) {
            out.insert(out.end(), field.begin(), field.end());
            return;
        }
    }
    WriteFixedString(out, name, width);
}

} // namespace

std::vector<Patch> stateNamePatches(const TeamSet& set, std::span<const std::uint8_t> current) {
    // There are three patches: driver numbers, driver names, and team names followed directly by
    // engine names in one block at TeamNames.
    std::vector<Patch> patches(3);
    patches[0].offset = DriverNumbers;
    for (const auto& d : set.drivers)
        patches[0].bytes.push_back(byteToStored(d.NB));
    patches[1].offset = DriverNames;
    for (const auto& d : set.drivers)
        writeNameField(patches[1].bytes, d.DN, DriverNameWidth, current,
                       DriverNames + patches[1].bytes.size());
    patches[2].offset = TeamNames;
    for (const auto& t : set.teams)
        writeNameField(patches[2].bytes, t.TN, TeamNameWidth, current,
                       TeamNames + patches[2].bytes.size());
    for (const auto& t : set.teams)
        writeNameField(patches[2].bytes, t.EN, TeamNameWidth, current,
                       TeamNames + patches[2].bytes.size());
    return patches;
}

void readStateNames(ByteReader& r, TeamSet& set) {
    r.seek(DriverNumbers, "driver numbers");
    for (auto& d : set.drivers)
        d.NB = byteFromStored(r.u8("driver numbers"));
    r.seek(DriverNames, "driver names");
    for (auto& d : set.drivers)
        d.DN = nameFromField(r.fixedString(DriverNameWidth, "driver names"));
    r.seek(TeamNames, "team names");
    for (auto& t : set.teams)
        t.TN = nameFromField(r.fixedString(TeamNameWidth, "team names"));
    // Engine names follow the team names without a seek, matching the single block that
    // stateNamePatches writes.
    for (auto& t : set.teams)
        t.EN = nameFromField(r.fixedString(TeamNameWidth, "engine names"));
}

bool ReadGameState(Editor& editor) {
    auto found = findStateFile(editor.installation);
    if (!found) {
        editor.dialogs.showMessage(kMsgStateMissingImport);
        return false;
    }
    // Read everything first so a short file changes nothing.
    const std::string name = displayName(*found);
    // Only the first DataEnd bytes are read; the checksum is read separately below.
    Bytes state = readFileRange(*found, 0, DataEnd, "names and numbers");
    ByteReader r(state, name);
    // Work is done on a copy, so editor.set is left untouched until every read has succeeded.
    TeamSet next = editor.set;
    readStateNames(r, next);

    // A damaged file is still shown; Apply All will give it a valid checksum.
    StateChecksums sums = stateFileChecksums(*found);
    // A mismatch only shows a message; the names that were read are still used.
    if (sums.computed != sums.stored)
        editor.dialogs.showMessage(name + ": " + kMsgChecksumMismatch);

    const fs::path exe = editor.exePath();
    const std::uint32_t perf = editor.layout.offsets().perfTable;
    Bytes table = readFileRange(exe, perf, kPerfTableSize, "performance table");
    ByteReader pr(table, displayName(exe), perf);
    readPerfTable(pr, next);
    editor.set = std::move(next);
    return true;
}

} // namespace pitwright
