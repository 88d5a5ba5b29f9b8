// The command line as a user runs it: a demo game, dump, and apply with
// changes that must be refused before any game file is touched.
#include "editor/form_fields.h"
#include "game/state_file.h"
#include "io/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// Result of one CLI run: the exit code (-1 when the process did not exit normally) and everything
// it printed, with stderr merged in by run's trailing 2>&1.
struct CliRun {
    int status;
    std::string out;
};

// Runs the CLI binary through the shell and collects its combined output. With a folder given, the
// command first changes into it, so relative paths and the program's own folder lookup can be
// tested from elsewhere. Arguments are pasted into a shell line unquoted, so callers quote
// anything with spaces themselves (as the empty carshape name '' does).
CliRun run(const std::string& args, const std::string& folder = "") {
    std::string cmd = std::string(PITWRIGHT_CLI) + " " + args + " 2>&1";
    if (!folder.empty())
        cmd = "cd '" + folder + "' && " + cmd;
    CliRun result{0, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    std::size_t n;
    // Reads in 4096-byte chunks until EOF. fread returns 0 only at end or on error, so the loop
    // ends once the child closes its output.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.out.append(buf.data(), n);
    int raw = pclose(pipe);
    // pclose gives a wait status, not an exit code. A child killed by a signal maps to -1, which
    // is still non-zero, so EXPECT_NE(status, 0) checks also count crashes as failures.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// Fixture giving each test its own temporary folder with a freshly built demo game. Tests may
// therefore overwrite game files freely without affecting one another.
class Cli : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test body from running when the demo game cannot be built, rather
    // than letting every check fail on missing files.
    void SetUp() override { ASSERT_EQ(run("make-demo-game " + game.string()).status, 0); }
    std::string gameArg() const { return "--game " + game.string(); }
    // The temporary stream truncates the file, and it is flushed and closed at the end of the
    // statement, so the file is complete before the next run() reads it.
    void writeChanges(const std::string& text) { std::ofstream(changes) << text; }

    // tmp must stay declared before game and changes: members are initialised in declaration
    // order, and both paths are built from tmp.
    TempDir tmp;
    fs::path game = tmp / "game";
    fs::path changes = tmp / "changes.json";
};

} // namespace

// Pins values the demo game starts with; later tests rely on several of them, such as team 1's
// tyre type 2 and the camera 11 entry having no Y key.
TEST_F(Cli, DumpPrintsTheDefaults) {
    CliRun r = run("dump " + gameArg() + " 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["exe"]["build"], 102);
    EXPECT_EQ(j["exe"]["layout"], "A");
    EXPECT_EQ(j["cameras"].size(), 12u);
    EXPECT_FALSE(j["cameras"][11].contains("Y"));
    EXPECT_EQ(j["cameras"][5]["Z"], -20);
    EXPECT_EQ(j["teams"][1]["Slot"], "Mclaren");
    EXPECT_EQ(j["teams"][1]["TT"], 2);
    EXPECT_EQ(j["teams"][1]["EW"][1], -4.4);
    EXPECT_EQ(j["drivers"][12]["NB"], 14);
}

// Changes are objects keyed by index strings, so only the listed entries change. Team 2's name
// staying at its default shows that untouched entries keep their values.
TEST_F(Cli, ApplyWritesChangesAndDumpShowsThem) {
    writeChanges(R"({"teams": {"3": {"HP": [12, -4], "TN": "zeta"}}, "drivers": {"0": {"QA": 100}},
                     "cameras": {"11": {"Pitch": -12}}, "switches": {"SWlod": true}})");
    CliRun a = run("apply " + gameArg() + " --set " + changes.string());
    ASSERT_EQ(a.status, 0) << a.out;
    auto j = nlohmann::json::parse(run("dump " + gameArg() + " 2>/dev/null").out);
    EXPECT_EQ(j["teams"][3]["HP"], nlohmann::json::array({12, -4}));
    EXPECT_EQ(j["teams"][3]["TN"], "zeta");
    EXPECT_EQ(j["drivers"][0]["QA"], 100);
    EXPECT_EQ(j["cameras"][11]["Pitch"], -12);
    EXPECT_EQ(j["switches"]["SWlod"], true);
    EXPECT_EQ(j["teams"][2]["TN"], "williams");
}

// Every case must fail with a non-zero exit and name its problem. The files are compared only
// once, after all cases, so a write by any single case would show up there. One case mixes a valid
// team change with an invalid driver name: the whole file is refused, not just the bad part.
TEST_F(Cli, BadChangesAreRefusedBeforeAnyWrite) {
    const Bytes exeBefore = readWholeFile(game / "GP4.exe");
    const Bytes stateBefore = readWholeFile(game / "f1gstate.sav");
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"colour": 1})", "unknown key"},
        {R"({"teams": {"3": {"PQ": "fast"}}})", "expected an integer"},
        {R"({"teams": {"2": {"TT": 2}}})", "tyre brand"},
        {R"({"teams": {"1": {"TT": 3}}})", "tyre brand"},
        {R"({"teams": {"11": {"PQ": 1}}})", "index"},
        {R"({"cameras": {"11": {"Y": 1}}})", "unknown key"},
        {R"({"exe": {"build": 0, "layout": "B"}})", "read only"},
        {R"({"teams": {"0": {"AC": [256, 0, 0]}}})", "0 to 255"},
        {R"({"drivers": [{"NB": 1}]})", "22 entries"},
        {R"({"teams": {"0": {"PQ": 1}}, "drivers": {"0": {"DN": 5}}})", "expected a text"},
        {R"({"teams": {"4": {"PQ": 99999}}})", "number out of range, -32817 to 32718"},
        {R"({"teams": {"4": {"TC": [0, 16445]}}})", "number out of range, -16323 to 16444"},
        {R"({"drivers": {"3": {"NB": 300}}})", "number out of range, 0 to 255"},
        {R"({"cameras": {"2": {"Dir": 181}}})", "number out of range, -180 to 180"},
        {R"({"TP": [1e300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})", "number out of range"},
    };
    // SCOPED_TRACE labels each failure with the JSON that caused it, since all cases share one
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        writeChanges(c.json);
        CliRun r = run("apply " + gameArg() + " --set " + changes.string());
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    }
    EXPECT_EQ(readWholeFile(game / "GP4.exe"), exeBefore);
    EXPECT_EQ(readWholeFile(game / "f1gstate.sav"), stateBefore);
}

// A missing game folder ends the run with a non-zero exit after printing both messages, each with
// the "message: " prefix.
TEST_F(Cli, MissingGameEndsWithTheMessages) {
    CliRun r = run("dump --game " + (tmp / "nowhere").string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("message: Please choose your GP4 folder"), std::string::npos);
    EXPECT_NE(r.out.find("message: Sorry but Viewsmith will now terminate."), std::string::npos);
}

// A missing state file is not fatal: dump still exits 0. Its three messages must come out in this
// order with one newline between them, not joined into a single line.
TEST_F(Cli, MissingStateFileMessagesGoOnePerLine) {
    fs::remove(game / "f1gstate.sav");
    CliRun r = run("dump " + gameArg());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(
        r.out.find("message: Sorry but f1gstate.sav file can't be found.\nmessage: You have to run "
                   "GP4 once to built it.\nmessage: Default Tyre Brands will be used."),
        std::string::npos)
        << r.out;
}

// An old-build demo game (--build 0) provides an executable with layout B. Build 70 is refused
// outright.
TEST_F(Cli, OtherExecutableAndTheOldBuild) {
    ASSERT_EQ(run("make-demo-game " + (tmp / "old").string() + " --build 0").status, 0);
    fs::rename(tmp / "old/GP4.exe", tmp / "old/renamed.exe");
    // As with the GP4Path setting, the game folder must hold a file of that name.
    Bytes stranger(100, 0);
    saveFileAtomically(game / "renamed.exe", stranger);
    CliRun r =
        run("dump " + gameArg() + " --exe " + (tmp / "old/renamed.exe").string() + " 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["exe"]["layout"], "B");
    EXPECT_NE(run("make-demo-game " + (tmp / "x").string() + " --build 70").status, 0);
}

namespace {

// Dump helper for tests that only need the JSON. It uses EXPECT instead of ASSERT because it
// returns a value. On a failed run, the parse that follows throws, and gtest reports that as a
// failure too.
nlohmann::json dumpJson(const std::string& args) {
    CliRun r = run("dump " + args + " 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out);
}

} // namespace

TEST_F(Cli, ArchiveAndPicturesOfTheDemo) {
    auto j = dumpJson(gameArg());
    EXPECT_EQ(j["carshapes"].size(), 13u);
    EXPECT_EQ(j["carshapes"][1], "Mclaren");
    // Each missing texture entry reads "file;name". The demo game lacks exactly one.
    EXPECT_EQ(j["missing_textures"], nlohmann::json::array({"cp_Prost.tex;Prost"}));
    EXPECT_EQ(j["TP"].size(), 12u);

    // Wheel positions go through the collision mesh and come back.
    auto tp = j["TP"];
    // The wheel value is moved by 3 so the round trip has a change to carry. Dumping must then
    // return exactly the edited array.
    tp[0] = tp[0].get<double>() + 3;
    const fs::path images = game / "MenuData/PC/GP2001/images";
    const Bytes portrait33 = readWholeFile(images / "33.gpi");
    const Bytes portrait193 = readWholeFile(images / "193.gpi");
    const Bytes grid178 = readWholeFile(images / "178.gpi");
    const Bytes grid179 = readWholeFile(images / "179.gpi");
    // image_swaps {{0, 1}} serialises as [[0, 1]]: one swap between team 0 and team 1. That swap
    // exchanges files 33/193 (first drivers) and 178/179 (grid cars), checked below.
    nlohmann::json edits = {{"TP", tp}, {"image_swaps", {{0, 1}}}};
    writeChanges(edits.dump());
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    j = dumpJson(gameArg());
    EXPECT_EQ(j["TP"], tp);
    // Team 0 and team 1 traded their pictures: first drivers and grid cars.
    EXPECT_EQ(readWholeFile(images / "33.gpi"), portrait193);
    EXPECT_EQ(readWholeFile(images / "193.gpi"), portrait33);
    EXPECT_EQ(readWholeFile(images / "178.gpi"), grid179);
    EXPECT_EQ(readWholeFile(images / "179.gpi"), grid178);

    CliRun list = run("wad-list " + gameArg());
    ASSERT_EQ(list.status, 0);
    // wad-list prints one archive path per line with backslash separators, followed by a tab.
    EXPECT_NE(list.out.find("cars\\car_tempest_car1_lod_0.gp4\t"), std::string::npos);
    ASSERT_EQ(run("delete-carshape " + gameArg() + " Tempest").status, 0);
    list = run("wad-list " + gameArg());
    EXPECT_EQ(list.out.find("car_tempest"), std::string::npos);
    // Deletion matches car entries named car_tempest; the texture cp_tempest.tex survives. That
    // leaves 12 carshapes where there were 13.
    EXPECT_NE(list.out.find("cp_tempest.tex"), std::string::npos); // not "tempest_": kept
    EXPECT_EQ(dumpJson(gameArg())["carshapes"].size(), 12u);
    // An empty carshape name must be refused rather than matching every entry.
    EXPECT_NE(run("delete-carshape " + gameArg() + " ''").status, 0);
}

// A slot can only name a carshape found in the archive; an unknown name is refused before writing.
TEST_F(Cli, SlotsOfferOnlyTheArchivesCarshapes) {
    writeChanges(R"({"teams": {"2": {"Slot": "Nowhere"}}})");
    EXPECT_NE(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    writeChanges(R"({"teams": {"2": {"Slot": "Falcon"}}})");
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    EXPECT_EQ(dumpJson(gameArg())["teams"][2]["Slot"], "Falcon");
}

// Applies edits to teams, drivers and cameras, then exports them in four formats chosen by file
// extension. The same edited state is the reference for every reload below.
TEST_F(Cli, ExchangeFilesRestoreWhatTheyCarry) {
    writeChanges(R"({"teams": {"4": {"HP": [-3, 7], "AC": [1, 2, 3], "PQ": 901, "TN": "zeta"}},
                     "drivers": {"5": {"DN": "ola quist", "QA": 15000}},
                     "cameras": {"3": {"X": 11}}})");
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    const auto edited = dumpJson(gameArg());
    for (const char* name : {"set.car", "set.cam", "perf.txt", "perf.g4p"})
        ASSERT_EQ(run("export " + gameArg() + " " + (tmp / name).string()).status, 0) << name;

    // A fresh game loads them back.
    const fs::path fresh = tmp / "fresh";
    ASSERT_EQ(run("make-demo-game " + fresh.string()).status, 0);
    const std::string freshArg = "--game " + fresh.string();
    // Exchange files load as a dump overlay on a second, untouched demo game, so each file's
    // contents can be told apart from what the fresh game already holds.
    auto loaded = dumpJson(freshArg + " --team-file " + (tmp / "set.car").string());
    // A team file carries positions, colours, brands and carshapes, not names or powers.
    for (int t = 0; t < 11; ++t)
        for (const char* key : {"AC", "RC", "HP", "EW", "TC", "TT", "Slot"})
            EXPECT_EQ(loaded["teams"][t][key], edited["teams"][t][key]) << t << key;
    // The team file leaves names alone: team 4 keeps the fresh game's "bar" instead of the
    // exported "zeta".
    EXPECT_EQ(loaded["teams"][4]["TN"], "bar");
    EXPECT_EQ(loaded["cameras"], edited["cameras"]);
    EXPECT_EQ(loaded["cockpit"], edited["cockpit"]);
    loaded = dumpJson(freshArg + " --team-file " + (tmp / "set.cam").string());
    EXPECT_EQ(loaded["cameras"][3]["X"], 11);
    // Both performance formats must restore every driver field and team 4's qualifying power of
    // 901.
    for (const char* name : {"perf.txt", "perf.g4p"}) {
        loaded = dumpJson(freshArg + " --perf-file " + (tmp / name).string());
        EXPECT_EQ(loaded["drivers"], edited["drivers"]) << name;
        EXPECT_EQ(loaded["teams"][4]["PQ"], 901) << name;
    }
}

// Overlay options apply left to right. In the first order, the swap moves team 1's data into slot
// 0 (power 845) and the later name reset puts back slot 0's own name. In the reverse order, the
// swapped name survives.
TEST_F(Cli, OverlaysRunInCommandLineOrder) {
    auto j = dumpJson(gameArg() + " --swap-teams 0,1 --defaults team-names");
    EXPECT_EQ(j["teams"][0]["TN"], "ferrari"); // the reset came last
    EXPECT_EQ(j["teams"][0]["PQ"], 845);       // the swap moved the data
    j = dumpJson(gameArg() + " --defaults team-names --swap-teams 0,1");
    EXPECT_EQ(j["teams"][0]["TN"], "mclaren");
    j = dumpJson(gameArg() +
                 " --copy-team 2,3 --swap-drivers 0,21 --change-drivers ability,both,-100");
    EXPECT_EQ(j["teams"][3]["EN"], "bmw");
    EXPECT_EQ(j["drivers"][0]["DN"], "ricardo menes");
    EXPECT_EQ(j["drivers"][1]["QA"], 15936 - 100);
    // The single recorded pair comes from the driver swap; copying a team adds no entry.
    EXPECT_EQ(j["image_swaps"], nlohmann::json::array({{20, 41}})); // a copy records none
    // An unknown defaults group and team index 11 (teams run 0 to 10) are both refused.
    EXPECT_NE(run("dump " + gameArg() + " --defaults nothing").status, 0);
    EXPECT_NE(run("dump " + gameArg() + " --swap-teams 0,11").status, 0);
}

// Every team gets race power 800, and every team but team 4 gets qualifying power 800. All drivers
// get equal abilities. Only team 4's drivers should then show a qualifying gap (2.411) and no race
// gap. Rows read name;qualifying gap;race gap, with three decimals.
TEST_F(Cli, PerfPrintsTheCalculatorsGaps) {
    nlohmann::json edits;
    for (int t = 0; t < 11; ++t)
        edits["teams"][std::to_string(t)] = {{"PQ", t == 4 ? 700 : 800}, {"PR", 800}};
    for (int d = 0; d < 22; ++d)
        edits["drivers"][std::to_string(d)] = {{"QA", 16000}, {"RA", 16000}};
    writeChanges(edits.dump());
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    CliRun r = run("perf " + gameArg() + " 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("marius ohlberg;2.411;0.000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dario castelmo;2.411;0.000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("aldo verrani;0.000;0.000\n"), std::string::npos) << r.out;
}

// The working directory is the temporary folder, not the program's folder. No "message:" line may
// appear, so the picture folder must be found relative to the program.
TEST_F(Cli, PictureCallsFindTheirPicturesBesideTheProgram) {
    // Started from another folder, the CamTextures folder beside the
    // program is still the one used: no message about missing pictures.
    auto r = run("picture-calls " + gameArg() + " --team 1", tmp.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("message:"), std::string::npos) << r.out.substr(0, 400);
    // Only output after the "# picture" marker is searched, so matching calls from earlier
    // sections do not count.
    const auto picture = r.out.find("# picture\n");
    ASSERT_NE(picture, std::string::npos);
    EXPECT_NE(r.out.find("gluPerspective(58, 1.3333333333333333, 80, 40000)", picture),
              std::string::npos);
    EXPECT_NE(r.out.find("glCallList(11)", picture), std::string::npos);

    // "Camera 4" draws no car.
    r = run("picture-calls " + gameArg() + " --camera 35");
    ASSERT_EQ(r.status, 0);
    const auto tail = r.out.substr(r.out.find("# picture\n"));
    EXPECT_EQ(tail.find("glCallList(11)"), std::string::npos);
    EXPECT_NE(tail.find("glCallList(13)\nglCallList(4)\n"), std::string::npos);

    EXPECT_NE(run("picture-calls " + gameArg() + " --team 11").status, 0);
}

// Team 0 gets 13 less qualifying power than the others, while its driver 0 gets a slightly higher
// ability, so the two nearly cancel. Searching for any '-' means a gap that rounds to zero must
// never print as negative; it also requires that no name contains a hyphen.
TEST_F(Cli, PerfNeverPrintsANegativeGap) {
    // Driver 0 has the best qualifying ability, his team 13 hp too little:
    // the fastest value is 0.31349, whose written form once gave -0.001.
    nlohmann::json edits;
    for (int t = 0; t < 11; ++t)
        edits["teams"][std::to_string(t)] = {{"PQ", t == 0 ? 787 : 800}, {"PR", 800}};
    for (int d = 0; d < 22; ++d)
        edits["drivers"][std::to_string(d)] = {{"QA", d == 0 ? 16135 : 16000}, {"RA", 16000}};
    writeChanges(edits.dump());
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    CliRun r = run("perf " + gameArg() + " 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find('-'), std::string::npos) << r.out;
    // The first row must be a driver with zero gaps in both columns.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "aldo verrani;0.000;0.000");
}

TEST_F(Cli, CarshapesAndImagesPagesRunHeadless) {
    // A slot pick and a season order.
    auto j = dumpJson(gameArg() + " --slot 3,falcon --season-order 2003");
    EXPECT_EQ(j["teams"][3]["Slot"], "Falcon");
    EXPECT_EQ(j["season_order"], "2003 Order");
    EXPECT_EQ(j["slot_labels"][1], "Williams");
    EXPECT_EQ(j["slot_labels"][10], "");
    EXPECT_NE(run("dump " + gameArg() + " --slot 3,nowhere").status, 0);
    EXPECT_NE(run("dump " + gameArg() + " --season-order 2005").status, 0);
    // dump's output goes back through --set unchanged.
    writeChanges(j.dump());
    EXPECT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);

    // The pictures follow the recorded swaps before anything is applied.
    auto pictures = [&](const std::string& args, const std::string& out) {
        const fs::path folder = tmp / out;
        EXPECT_EQ(run("pictures " + gameArg() + " " + args + " " + folder.string()).status, 0);
        return std::array<Bytes, 3>{readWholeFile(folder / "first_driver.bmp"),
                                    readWholeFile(folder / "second_driver.bmp"),
                                    readWholeFile(folder / "grid_car.bmp")};
    };
    const auto team0 = pictures("--team 0", "t0");
    const auto team1 = pictures("--team 1", "t1");
    EXPECT_NE(team0, team1);
    // Swapping images 0 and 1 makes team 0 show exactly team 1's three pictures.
    EXPECT_EQ(pictures("--team 0 --swap-images 0,1", "s01"), team1);
    // Swap 0,0 exchanges team 0's own two portraits: the first-driver picture becomes the second
    // driver's, and the grid car is unchanged.
    const auto ownPortraits = pictures("--team 0 --swap-images 0,0", "s00");
    EXPECT_EQ(ownPortraits[0], team0[1]);
    EXPECT_EQ(ownPortraits[2], team0[2]);
    EXPECT_EQ(pictures("--team 0 --swap-portraits 0,2", "p02")[0], team1[0]);
    // Another display folder ("Change Images Path") shows its own pictures.
    fs::copy(game / "MenuData/PC/GP2001/images", tmp / "other");
    fs::copy_file(game / "MenuData/PC/GP2001/images/193.gpi", tmp / "other/33.gpi",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(pictures("--team 0 --gpi-path " + (tmp / "other").string(), "g")[0], team1[0]);
}

// Exports only the CB32 and CBCam1 selections. The file is then 20 + 20 + 8 = 48 bytes, and
// unknown or empty selections are refused.
TEST_F(Cli, ATeamFileSavedWithASelectionCarriesOnlyThat) {
    writeChanges(R"({"teams": {"3": {"HP": [12, -4], "AC": [1, 2, 3]}, "5": {"HP": [7, 7]}}})");
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    const fs::path file = tmp / "sel.car";
    ASSERT_EQ(run("export " + gameArg() + " " + file.string() + " --select CB32,CBCam1").status, 0);
    EXPECT_EQ(fileSizeOf(file), 20u + 20 + 8);
    EXPECT_NE(run("export " + gameArg() + " " + file.string() + " --select CB38").status, 0);
    EXPECT_NE(run("export " + gameArg() + " " + (tmp / "x.cam").string() + " --select none").status,
              0);

    const fs::path fresh = tmp / "fresh";
    ASSERT_EQ(run("make-demo-game " + fresh.string()).status, 0);
    const auto before = dumpJson("--game " + fresh.string());
    // Only team 3's helmet position arrives; team 3's colours and team 5's helmet position keep
    // the fresh game's values.
    const auto after = dumpJson("--game " + fresh.string() + " --team-file " + file.string());
    EXPECT_EQ(after["teams"][3]["HP"], nlohmann::json::array({12, -4}));
    EXPECT_EQ(after["teams"][3]["AC"], before["teams"][3]["AC"]);
    EXPECT_EQ(after["teams"][5]["HP"], before["teams"][5]["HP"]);
}

// A text pasted into a field reaches the game as the same value given in a
// changes file does.
TEST_F(Cli, FieldLandsAsTheChangesFileWritesIt) {
    // The twin starts from the same make-demo-game output, so the two games can only differ
    // through the two kinds of input.
    const fs::path twin = tmp / "twin";
    ASSERT_EQ(run("make-demo-game " + twin.string()).status, 0);
    // Each --field here matches one entry of the changes file below, e.g. LMDHP23=-7 sets the
    // second helmet value of team 3, whose first value stays -26. Equal bytes in all three game
    // files prove both routes write the same data.
    CliRun a = run("apply " + gameArg() +
                   " --field LMDHP23=-7 --field LMDEW4=3.3 --field LMDEdit42=17 --field "
                   "LMDQA5=900 --field LMDTN2=zeta --field PanelAC1=#000000 --field UpDown13=7");
    ASSERT_EQ(a.status, 0) << a.out;
    writeChanges(R"({"teams": {"3": {"HP": [-26, -7]}, "4": {"EW": [3.3, -13]},
                     "2": {"TN": "zeta"}, "1": {"AC": [1, 1, 1], "CG": 7}},
                     "drivers": {"5": {"QA": 900}}, "cameras": {"2": {"Pitch": 17}}})");
    CliRun b = run("apply --game " + twin.string() + " --set " + changes.string());
    ASSERT_EQ(b.status, 0) << b.out;
    for (const char* file : {"GP4.exe", "f1gstate.sav", "cars.wad"})
        EXPECT_EQ(readWholeFile(game / file), readWholeFile(twin / file)) << file;
}

// A bulk change below 0 shows the sum in the entry; the data keep its low 16 bits.
TEST_F(Cli, ChangeDriversShowsThePlainSums) {
    // Starting from 5, a bulk change of -6 shows "-1" in the form. The stored value is 65535, the
    // low 16 bits of -1 (0x10000 - 1). The later camera reset leaves drivers alone.
    auto j =
        dumpJson(gameArg() +
                 " --form --field LMDQA0=5 --change-drivers ability,qualify,-6 --defaults cameras");
    EXPECT_EQ(j["form"]["fields"]["LMDQA0"], "-1");
    EXPECT_EQ(j["drivers"][0]["QA"], 65535);
}

TEST_F(Cli, FieldRulesAndDumpForm) {
    // LMDEdit105=1.5 is not a whole number. dump still exits 0, prints the form's message first
    // and the JSON after it.
    CliRun r = run("dump " + gameArg() +
                   " --form --field LMDEdit32=5 --field LMDHP23=-7 --field LMDEdit105=1.5 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string message = "message: '1.5' n'est pas une valeur entière correcte\n";
    ASSERT_EQ(r.out.substr(0, message.size()), message);
    // Parsing starts at the first '{' because the message line comes before the JSON.
    auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
    const auto& f = j["form"];
    EXPECT_EQ(f["fields"]["LMDEdit32"], "5");
    EXPECT_EQ(f["fields"]["LMDHP23"], "-7");
    // The form lists every field formFields() knows, not only the ones set on the command line.
    EXPECT_EQ(f["fields"].size(), formFields().size());
    EXPECT_EQ(f["previewed_team"], 3); // the helmet of team 3 selected it
    EXPECT_EQ(f["last_camera_field"], "LMDEdit105");
    EXPECT_EQ(f["camera_code"], 105);
    EXPECT_EQ(f["quick_camera"], 0);
    EXPECT_EQ(f["chase_side"], "Rear");
    EXPECT_EQ(f["invalid"]["LMDEdit105"], "'1.5' n'est pas une valeur entière correcte");
    EXPECT_FLOAT_EQ(f["preview"]["helmet"][1].get<float>(), -0.07f);
    EXPECT_EQ(j["teams"][3]["HP"][1], -7);
    EXPECT_EQ(j["cameras"][2]["Dir"], 5);

    const Bytes exeBefore = readWholeFile(game / "GP4.exe");
    // A field the form marks invalid stops apply before the executable changes.
    CliRun a = run("apply " + gameArg() + " --field LMDEdit105=1.5");
    EXPECT_NE(a.status, 0);
    EXPECT_EQ(readWholeFile(game / "GP4.exe"), exeBefore);
    // Exit code 3 is used both for a bad value in a known field and for an unknown field name.
    EXPECT_EQ(run("dump " + gameArg() + " --field Panel46=x").status, 3);
    EXPECT_EQ(run("dump " + gameArg() + " --field NoSuchField=1").status, 3);
}

// Whatever stops a command, it ends with a message and a non-zero exit.
TEST_F(Cli, EveryFailureEndsWithAMessage) {
    // A plain file sits where a folder is expected, so the commands that create folders under it
    // must fail. Removing cars.wad makes the archive commands fail.
    const fs::path plain = tmp / "plain";
    std::ofstream(plain) << "not a folder";
    fs::remove(game / "cars.wad");
    const std::string cases[] = {
        "make-camtextures " + (plain / "CamTextures").string(),
        "make-demo-game " + (plain / "game").string(),
        "delete-carshape " + gameArg() + " Ferrari",
        "wad-list " + gameArg(),
    };
    for (const std::string& args : cases) {
        CliRun r = run(args);
        EXPECT_NE(r.status, 0) << args;
        // Searching from size()-2 skips a trailing newline, so last finds the newline before the
        // final line. Example: for "a\nmessage: x\n", last is 1 and the check starts at 2. With
        // empty output, size()-2 wraps to a huge position, rfind returns npos and the check starts
        // at 0.
        const std::size_t last = r.out.rfind('\n', r.out.size() - 2);
        EXPECT_EQ(r.out.compare(last == std::string::npos ? 0 : last + 1, 9, "message: "), 0)
            << args << "\n"
            << r.out;
    }
}

TEST_F(Cli, NamesAreWindows1252InTheGameAndUnicodeInJson) {
    const fs::path state = game / "f1gstate.sav";
    // The raw write below replaces the first driver's 24-byte name slot with 8-bit text, bypassing
    // the program.
    const std::size_t names = 97044; // driver names, 24 bytes each
    {
        std::fstream f(state, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(names));
        f.write("R\xE4ikk\xF6nen \x80\x81\0\0\0\0\0\0\0\0\0\0\0\0\0", 24);
    }
    UpdateStateChecksum(state);
    CliRun d = run("dump " + gameArg() + " 2>/dev/null");
    ASSERT_EQ(d.status, 0) << d.out;
    auto j = nlohmann::json::parse(d.out);
    // JSON must carry the name as UTF-8, including the bytes 0x80 and 0x81.
    EXPECT_EQ(j["drivers"][0]["DN"], "R\xC3\xA4ikk\xC3\xB6nen \xE2\x82\xAC\xC2\x81");
    // The form's texts too, and a name pasted into a field goes in as 8-bit text.
    CliRun f = run("dump " + gameArg() + " --form --field LMDDN2=H\xC3\xA4kkinen 2>/dev/null");
    ASSERT_EQ(f.status, 0) << f.out;
    auto jf = nlohmann::json::parse(f.out);
    // The form shows the same UTF-8 text, and a pasted UTF-8 name reaches driver 2 unchanged in
    // the dump.
    EXPECT_EQ(jf["form"]["fields"]["LMDDN0"], j["drivers"][0]["DN"]);
    EXPECT_EQ(jf["drivers"][2]["DN"], "H\xC3\xA4kkinen");

    // The dump fed back unchanged keeps every byte of the name; a new name
    // goes in as the game's 8-bit text.
    std::ofstream(changes) << d.out;
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    writeChanges(R"({"drivers": {"1": {"DN": "H\u00e4kkinen"}}})");
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    Bytes bytes = readWholeFile(state);
    // The first name's bytes up to its terminator must be exactly what was written. The second
    // slot, 24 bytes later, must hold the new name in 8-bit form with a terminating zero.
    EXPECT_EQ(std::string(bytes.begin() + names, bytes.begin() + names + 14),
              std::string("R\xE4ikk\xF6nen \x80\x81\0", 14));
    EXPECT_EQ(std::string(bytes.begin() + names + 24, bytes.begin() + names + 33),
              std::string("H\xE4kkinen\0", 9));

    // A character the 8-bit code page cannot hold is refused with exit 3. The message names the
    // exact JSON path, and the state file stays byte-identical.
    writeChanges(R"({"teams": {"2": {"TN": "\u03a9mega"}}})");
    CliRun refused = run("apply " + gameArg() + " --set " + changes.string());
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.out.find("teams[2].TN"), std::string::npos) << refused.out;
    EXPECT_EQ(readWholeFile(state), bytes);
}

TEST_F(Cli, RestorePutsTheOriginalsBack) {
    const Bytes exe = readWholeFile(game / "GP4.exe");
    const Bytes state = readWholeFile(game / "f1gstate.sav");
    // The apply must change the executable, checked next, so restore has something to undo.
    writeChanges(R"({"chase": [10, 20], "drivers": {"0": {"DN": "Someone"}}})");
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    ASSERT_NE(readWholeFile(game / "GP4.exe"), exe);
    CliRun r = run("restore " + gameArg());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("The original files have been put back."), std::string::npos);
    EXPECT_EQ(readWholeFile(game / "GP4.exe"), exe);
    EXPECT_EQ(readWholeFile(game / "f1gstate.sav"), state);
}

// The virtual camera never reaches the game: a text there that is no whole
// number does not stop apply.
TEST_F(Cli, VirtualCameraTextsDoNotStopApply) {
    const Bytes exeBefore = readWholeFile(game / "GP4.exe");
    // The empty text, a lone minus and a fraction all go into virtual-camera fields. Each apply
    // exits 0 and the executable stays byte-identical.
    for (const char* field : {"LMDEdit104=", "LMDEdit134=-", "LMDEdit154=1.5"}) {
        CliRun a = run("apply " + gameArg() + " --field " + field);
        EXPECT_EQ(a.status, 0) << field << "\n" << a.out;
    }
    EXPECT_EQ(readWholeFile(game / "GP4.exe"), exeBefore);
}

// --field refuses what the form marks: a value the game cannot hold.
TEST_F(Cli, FieldValuesTheGameCannotHoldAreRefused) {
    const Bytes exeBefore = readWholeFile(game / "GP4.exe");
    const Bytes wadBefore = readWholeFile(game / "cars.wad");
    const Bytes stateBefore = readWholeFile(game / "f1gstate.sav");
    // Each value exceeds its field's range: "1" followed by 45 zeros is 1e45, far over the 1e9
    // limit. The message must name the field and its allowed range; none of the three game files
    // may change.
    const std::pair<std::string, std::string> cases[] = {
        {"LMDEW3=1" + std::string(45, '0'),
         "message: Team 3 external steering wheel Y: -1000000000 to 1000000000"},
        {"LMDTP1=1e300", "message: Wheel 1 X: -1000000000 to 1000000000"},
        {"LMDEdit2=16384", "message: Camera 1 X: -16384 to 16383"},
        {"LMDPQ4=40000", "message: Team 4 qualifying power: -32817 to 32718"},
        {"LMDNB3=300", "message: Driver 3 number: 0 to 255"},
    };
    for (const auto& [field, message] : cases) {
        CliRun a = run("apply " + gameArg() + " --field " + field);
        EXPECT_NE(a.status, 0) << field;
        EXPECT_NE(a.out.find(message), std::string::npos) << a.out;
    }
    EXPECT_EQ(readWholeFile(game / "GP4.exe"), exeBefore);
    EXPECT_EQ(readWholeFile(game / "cars.wad"), wadBefore);
    EXPECT_EQ(readWholeFile(game / "f1gstate.sav"), stateBefore);
}

// Names are the game's Windows-1252 text; what the command line prints is
// the terminal's UTF-8, in messages and in the calculator's rows alike.
TEST_F(Cli, MessagesAndRowsShowNamesAsUtf8) {
    // The unknown slot name must appear in the message as UTF-8, never as its raw 8-bit bytes.
    writeChanges(R"({"teams": {"0": {"Slot": "\u00e9t\u00e9"}}})");
    CliRun refused = run("apply " + gameArg() + " --set " + changes.string());
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.out.find("\"\xC3\xA9t\xC3\xA9\" is not a carshape"), std::string::npos)
        << refused.out;
    EXPECT_EQ(refused.out.find("\xE9t\xE9"), std::string::npos);

    // A name set through a field prints in the calculator's rows as UTF-8, followed by the ';'
    // separator.
    CliRun perf = run("perf " + gameArg() + " --field LMDDN0=R\xC3\xA4ikk\xC3\xB6nen 2>/dev/null");
    ASSERT_EQ(perf.status, 0) << perf.out;
    EXPECT_NE(perf.out.find("R\xC3\xA4ikk\xC3\xB6nen;"), std::string::npos) << perf.out;
}

// dump --form shows the window state the form holds: page, calculator,
// the camera row and team highlights.
TEST_F(Cli, DumpFormShowsTheWindowState) {
    // By default the form is on page 0 with the calculator hidden. Of the 14 camera rows only the
    // Cockpit row (11) is lit, and of the 11 teams only team 0.
    auto j = dumpJson(gameArg() + " --form");
    const auto& before = j["form"];
    EXPECT_EQ(before["page"], 0);
    EXPECT_EQ(before["calculator_shown"], false);
    EXPECT_EQ(before["calculator_wide"], false);
    std::vector<bool> rows(14, false), teams(11, false);
    rows[11] = true; // Cockpit
    teams[0] = true;
    EXPECT_EQ(before["camera_row_highlights"], nlohmann::json(rows));
    EXPECT_EQ(before["team_highlights"], nlohmann::json(teams));

    j = dumpJson(gameArg() +
                 " --form --field LMDHP23=-7 --field LMDEdit32=5 --page 3 --perfs-button");
    const auto& after = j["form"];
    EXPECT_EQ(after["page"], 3);
    EXPECT_EQ(after["calculator_shown"], true);
    EXPECT_EQ(after["calculator_wide"], true);
    rows.assign(14, false);
    rows[2] = true; // Camera 1
    teams.assign(11, false);
    teams[3] = true;
    EXPECT_EQ(after["camera_row_highlights"], nlohmann::json(rows));
    EXPECT_EQ(after["team_highlights"], nlohmann::json(teams));

    // The calculator stays shown, narrow, on another page.
    j = dumpJson(gameArg() + " --form --page 3 --perfs-button --page 0");
    EXPECT_EQ(j["form"]["calculator_shown"], true);
    EXPECT_EQ(j["form"]["calculator_wide"], false);
    // Page 7 is refused as a page number.
    EXPECT_NE(run("dump " + gameArg() + " --page 7").status, 0);
}
