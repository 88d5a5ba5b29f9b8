// The command line as a user runs it: a demo game, dump, and apply with
// changes that must be refused before any game file is touched.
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

struct CliRun {
    int status;
    std::string out;
};

CliRun run(const std::string& args, const std::string& folder = "") {
    std::string cmd = std::string(PITWRIGHT_CLI) + " " + args + " 2>&1";
    if (!folder.empty())
        cmd = "cd '" + folder + "' && " + cmd;
    CliRun result{0, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.out.append(buf.data(), n);
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(run("make-demo-game " + game.string()).status, 0); }
    std::string gameArg() const { return "--game " + game.string(); }
    void writeChanges(const std::string& text) { std::ofstream(changes) << text; }

    TempDir tmp;
    fs::path game = tmp / "game";
    fs::path changes = tmp / "changes.json";
};

} // namespace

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
    };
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

TEST_F(Cli, MissingGameEndsWithTheMessages) {
    CliRun r = run("dump --game " + (tmp / "nowhere").string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("message: Please choose your GP4 folder"), std::string::npos);
    EXPECT_NE(r.out.find("message: Sorry but Viewsmith will now terminate."), std::string::npos);
}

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
    EXPECT_EQ(j["missing_textures"], nlohmann::json::array({"cp_Prost.tex;Prost"}));
    EXPECT_EQ(j["TP"].size(), 12u);

    // Wheel positions go through the collision mesh and come back.
    auto tp = j["TP"];
    tp[0] = tp[0].get<double>() + 3;
    const fs::path images = game / "MenuData/PC/GP2001/images";
    const Bytes portrait33 = readWholeFile(images / "33.gpi");
    const Bytes portrait193 = readWholeFile(images / "193.gpi");
    const Bytes grid178 = readWholeFile(images / "178.gpi");
    const Bytes grid179 = readWholeFile(images / "179.gpi");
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
    EXPECT_NE(list.out.find("cars\\car_tempest_car1_lod_0.gp4\t"), std::string::npos);
    ASSERT_EQ(run("delete-carshape " + gameArg() + " Tempest").status, 0);
    list = run("wad-list " + gameArg());
    EXPECT_EQ(list.out.find("car_tempest"), std::string::npos);
    EXPECT_NE(list.out.find("cp_tempest.tex"), std::string::npos); // not "tempest_": kept
    EXPECT_EQ(dumpJson(gameArg())["carshapes"].size(), 12u);
    EXPECT_NE(run("delete-carshape " + gameArg() + " ''").status, 0);
}

TEST_F(Cli, SlotsOfferOnlyTheArchivesCarshapes) {
    writeChanges(R"({"teams": {"2": {"Slot": "Nowhere"}}})");
    EXPECT_NE(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    writeChanges(R"({"teams": {"2": {"Slot": "Falcon"}}})");
    ASSERT_EQ(run("apply " + gameArg() + " --set " + changes.string()).status, 0);
    EXPECT_EQ(dumpJson(gameArg())["teams"][2]["Slot"], "Falcon");
}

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
    auto loaded = dumpJson(freshArg + " --team-file " + (tmp / "set.car").string());
    // A team file carries positions, colours, brands and carshapes, not names or powers.
    for (int t = 0; t < 11; ++t)
        for (const char* key : {"AC", "RC", "HP", "EW", "TC", "TT", "Slot"})
            EXPECT_EQ(loaded["teams"][t][key], edited["teams"][t][key]) << t << key;
    EXPECT_EQ(loaded["teams"][4]["TN"], "bar");
    EXPECT_EQ(loaded["cameras"], edited["cameras"]);
    EXPECT_EQ(loaded["cockpit"], edited["cockpit"]);
    loaded = dumpJson(freshArg + " --team-file " + (tmp / "set.cam").string());
    EXPECT_EQ(loaded["cameras"][3]["X"], 11);
    for (const char* name : {"perf.txt", "perf.g4p"}) {
        loaded = dumpJson(freshArg + " --perf-file " + (tmp / name).string());
        EXPECT_EQ(loaded["drivers"], edited["drivers"]) << name;
        EXPECT_EQ(loaded["teams"][4]["PQ"], 901) << name;
    }
}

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
    EXPECT_EQ(j["image_swaps"], nlohmann::json::array({{20, 41}})); // a copy records none
    EXPECT_NE(run("dump " + gameArg() + " --defaults nothing").status, 0);
    EXPECT_NE(run("dump " + gameArg() + " --swap-teams 0,11").status, 0);
}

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

TEST_F(Cli, PictureCallsFindTheirPicturesBesideTheProgram) {
    // Started from another folder, the CamTextures folder beside the
    // program is still the one used: no message about missing pictures.
    auto r = run("picture-calls " + gameArg() + " --team 1", tmp.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("message:"), std::string::npos) << r.out.substr(0, 400);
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
