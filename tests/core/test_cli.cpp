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

CliRun run(const std::string& args) {
    std::string cmd = std::string(PITWRIGHT_CLI) + " " + args + " 2>&1";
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
    EXPECT_NE(r.out.find("message: Sorry but f1gstate.sav file can't be found.\nmessage: You have to run "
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
    CliRun r = run("dump " + gameArg() + " --exe " + (tmp / "old/renamed.exe").string() + " 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["exe"]["layout"], "B");
    EXPECT_NE(run("make-demo-game " + (tmp / "x").string() + " --build 70").status, 0);
}
