// Benchmark of the car archive rewrites: makes a synthetic archive of a given
// size and times one rewrite, printing the wall time and the peak resident
// memory of this process. scripts/bench drives it and compares with cp;
// scripts/crashtest kills its rewrites and indexes the archive afterwards.
#include "app/stderr_dialogs.h"
#include "game/import_apply.h"
#include "io/byte_reader.h"
#include "model/defaults.h"
#include "wad/car_archive.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/resource.h>

using namespace pitwright;

namespace {

constexpr int kBenchCarshapes = 32;
constexpr int kEntriesPerCarshape = 8;

std::string benchName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "bench%02d", i);
    return buf;
}

struct Planned {
    std::string name;
    std::uint64_t size;
};

// Streams the archive to disk so that making it needs no memory either.
int makeArchive(const std::string& path, std::uint64_t megabytes) {
    std::vector<Planned> entries;
    for (const char* team : Defaults::Carshapes)
        entries.push_back({std::string("cars\\cp_") + team + ".tex", 64 * 1024});
    entries.push_back({"cars\\car_collision_mesh.ct", 4096});
    const std::uint64_t perEntry =
        megabytes * 1024 * 1024 / (kBenchCarshapes * kEntriesPerCarshape);
    for (int c = 0; c < kBenchCarshapes; ++c) {
        entries.push_back({"cars\\car_" + benchName(c) + "_car1_lod_0.gp4", perEntry});
        for (int j = 1; j < kEntriesPerCarshape; ++j)
            entries.push_back(
                {"cars\\" + benchName(c) + "_tex" + std::to_string(j) + ".tex", perEntry});
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    Bytes head;
    putU32(head, static_cast<std::uint32_t>(entries.size()));
    std::uint64_t offset = WadDirectory::directoryEnd(entries.size());
    for (const Planned& e : entries) {
        WadName field = wadNameField(e.name);
        head.insert(head.end(), field.begin(), field.end());
        putU32(head, static_cast<std::uint32_t>(offset));
        putU32(head, static_cast<std::uint32_t>(e.size));
        offset += e.size;
    }
    std::fwrite(head.data(), 1, head.size(), f);
    Bytes chunk(1 << 20);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t k = 0; k < chunk.size(); ++k)
            chunk[k] = static_cast<std::uint8_t>(i * 31 + k);
        for (std::uint64_t left = entries[i].size; left > 0;) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
            std::fwrite(chunk.data(), 1, n, f);
            left -= n;
        }
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: bench_archive make PATH MEGABYTES | delete PATH CARSHAPE | add PATH | "
                     "index PATH [kernel]\n";
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    if (command == "make")
        return makeArchive(path, argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 256);

    StderrDialogs dialogs;
    dialogs.answerYes = true;
    CarArchive archive;
    // "kernel" after the arguments: every run of bytes offered to the
    // kernel's copy first, as the program can be set to do.
    if (std::string(argv[argc - 1]) == "kernel") {
        RewriteSeam seam;
        seam.kernelCopy = true;
        archive.setRewriteSeam(seam);
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        if (command == "delete" && argc > 3) {
            archive.DeleteCarshapeFiles(path, argv[3], dialogs);
        } else if (command == "index") {
            // What an import does first: leftovers of ended rewrites go.
            const fs::path folder = fs::path(path).parent_path();
            removeLeftoversIn(folder.empty() ? "." : folder, dialogs);
            archive.BuildIndex(path, 1, dialogs);
        } else if (command == "add") {
            TeamCarshapes teams;
            for (int t = 0; t < kTeamCount; ++t)
                teams[static_cast<std::size_t>(t)] = "Bench" + benchName(t).substr(5);
            archive.AddMissingCockpitTextures(path, teams);
        } else {
            std::cerr << "unknown command\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "wall_seconds " << seconds << "\npeak_rss_kib " << peakKib() << "\n";
    return 0;
}
