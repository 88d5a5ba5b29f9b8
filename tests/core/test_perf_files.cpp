/*
 * Tests reading and writing performance files in two formats: a sectioned text layout and a g4p
 * layout of keyed lines. Reading goes through loadPerformanceFile, and the command-level
 * LoadPerformanceFile and SavePerformanceFile add file choice, settings and status. Loader bundles
 * the team set, the driver edit state, the performance list and fake dialogs that a load writes
 * into, so a test reads the values, the changed marks, the messages and the statuses afterwards.
 * The tests cover round trips, exact line layouts, section and version handling, messages that
 * name the file and line, tyre and gear values out of range, the choice of format by name or by
 * file type, and the seed files for the fuzz target.
 */
#include "perf/perf_files.h"

#include "support/fake_dialogs.h"
#include "support/sample_set.h"
#include "support/temp_dir.h"

#include "support/seed_corpus.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pitwright;
using pitwright::test::FakeDialogs;
using pitwright::test::sampleTeamSet;

namespace {

// One load fills all four members. dialogs gathers the messages and statuses the load reports.
struct Loader {
    TeamSet set;
    DriverEditState state;
    PerfList list;
    FakeDialogs dialogs;

    bool load(const std::string& text, PerfFormat format, const std::string& name = "perf") {
        return loadPerformanceFile(text, name, format, set, state, list, dialogs);
    }
};

// Compares only the fields a performance file carries: team and engine names, both powers, FA and
// CG, and each driver's number, name, abilities and QV/RV. TT is left out.
void expectPerfValuesEqual(const TeamSet& a, const TeamSet& b) {
    for (int t = 0; t < kTeamCount; ++t) {
        EXPECT_EQ(a.teams[t].TN, b.teams[t].TN);
        EXPECT_EQ(a.teams[t].EN, b.teams[t].EN);
        EXPECT_EQ(a.teams[t].PQ, b.teams[t].PQ) << t;
        EXPECT_EQ(a.teams[t].PR, b.teams[t].PR) << t;
        EXPECT_EQ(a.teams[t].FA, b.teams[t].FA);
        EXPECT_EQ(a.teams[t].CG, b.teams[t].CG);
    }
    for (int d = 0; d < kDriverCount; ++d) {
        const DriverRecord &x = a.drivers[d], &y = b.drivers[d];
        EXPECT_EQ(x.NB, y.NB);
        EXPECT_EQ(x.DN, y.DN);
        EXPECT_EQ(x.QA, y.QA) << d;
        EXPECT_EQ(x.RA, y.RA) << d;
        EXPECT_EQ(x.QV, y.QV) << d;
        EXPECT_EQ(x.RV, y.RV) << d;
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Splits on CRLF only. Text after the last CRLF is dropped, so every line counted must end
    // with CRLF.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    return out;
}

} // namespace

TEST(PerfFiles, BothFormatsLoadBackWhatWasSaved) {
    TeamSet source = sampleTeamSet();
    // 855 is not the sample's value, so the round trip shows that an edited power survives.
    source.teams[3].PQ = 855;
    for (PerfFormat format : {PerfFormat::Text, PerfFormat::G4p}) {
        std::string text = format == PerfFormat::Text ? perfTextFile(source) : perfG4pFile(source);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        Loader l;
        ASSERT_TRUE(l.load(text, format))
            << (l.dialogs.messages.empty() ? "" : l.dialogs.messages[0]);
        expectPerfValuesEqual(source, l.set);
        EXPECT_EQ(l.dialogs.statuses, std::vector<std::string>{kStatusPerfLoaded});
        EXPECT_TRUE(l.dialogs.messages.empty());
        // A load marks the fields it changed in the edit state and gives each driver the name
        // shown.
        EXPECT_TRUE(l.state.isChanged(4, DriverField::QA));
        EXPECT_EQ(l.state.names[4], "Driver 4");
        EXPECT_EQ(l.list.rows.size(), 22u);
        // Saved again, the same file.
        EXPECT_EQ(format == PerfFormat::Text ? perfTextFile(l.set) : perfG4pFile(l.set), text);
    }
}

TEST(PerfFiles, TextLayout) {
    TeamSet s = sampleTeamSet();
    s.teams[0].PQ = 855;
    s.teams[0].PR = 845;
    s.teams[0].FA = 963;
    s.teams[1].TT = 2; // McLaren is not Michelin: flag 0
    s.teams[2].TT = 1;
    auto l = lines(perfTextFile(s));
    // 2 header lines, 11 team sections of 6 lines, 5 lines from the spare blank line to "[Tyres]",
    // 11 tyre lines, 2 lines up to "[Gears]" and 11 gear lines: 97 in all.
    ASSERT_EQ(l.size(), 2u + 11 * 6 + 5 + 11 + 2 + 11);
    EXPECT_EQ(l[0], kPerfTextHeader);
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "[Team #00]");
    EXPECT_EQ(l[3], "Name=team 0,engine 0");
    EXPECT_EQ(l[4], "Performance=855,845,963");
    // After the number and the name come RA, RV, QA and QV, in the order the load test reads them
    // back.
    EXPECT_EQ(l[5], "First Driver=1,driver 0,15100,200,15000,100");
    EXPECT_EQ(l[62], "[Team #10]");
    EXPECT_EQ(l[68], "");
    EXPECT_EQ(l[69], "[File]");
    EXPECT_EQ(l[70], "Version=213");
    EXPECT_EQ(l[72], "[Tyres]");
    // A TT of 1 writes flag 1. Team 1's TT of 2 writes 0, as the sample teams do.
    EXPECT_EQ(l[73], "Team #00=0");
    EXPECT_EQ(l[74], "Team #01=0");
    EXPECT_EQ(l[75], "Team #02=1");
    EXPECT_EQ(l[83], "Team #10=0");
    EXPECT_EQ(l[85], "[Gears]");
    EXPECT_EQ(l[96], "Team #10=" + std::to_string(s.teams[10].CG));
}

TEST(PerfFiles, G4pPowersAreStoredForm) {
    auto l = lines(perfG4pFile([] {
        TeamSet s = sampleTeamSet();
        s.teams[0].PQ = 855;
        return s;
    }()));
    // The total counts 23 blocks of 6 lines and 12 blocks of 7 lines, each line ending with CRLF.
    ASSERT_EQ(l.size(), 6u * 23 + 7 * 12);
    EXPECT_EQ(l[0], "[NBR]");
    EXPECT_EQ(l[138], "[TNBR]");
    // "[TNBR]" keys run from 22 to 32 for teams 0 to 10.
    EXPECT_EQ(l[139], "22=0");
    EXPECT_EQ(l[149], "32=10");
    EXPECT_EQ(l[174], "[TQP]");
    // A power of 855 appears in this format as 33672, not in the form the text file writes.
    EXPECT_EQ(l[175], "0=33672");
}

TEST(PerfFiles, TextSectionsAndVersion) {
    // Only a [File] section of another version: warning, then loaded, nothing changed.
    Loader only;
    only.set = sampleTeamSet();
    // Version 212 is not the 213 the writer uses. The load warns with kMsgPerfVersion, still
    // reports loaded, and changes no values.
    ASSERT_TRUE(only.load("[File]\r\nVersion=212\r\n", PerfFormat::Text));
    EXPECT_EQ(only.dialogs.messages, std::vector<std::string>{kMsgPerfVersion});
    EXPECT_EQ(only.dialogs.statuses, std::vector<std::string>{kStatusPerfLoaded});
    expectPerfValuesEqual(sampleTeamSet(), only.set);

    // Three team sections fill teams 0..2 whatever their numbers; fields
    // before a comma keep their spaces.
    std::string text;
    // The numbers in the headers (7, 3, 9) are ignored. The sections fill teams 0, 1 and 2 in file
    // order.
    for (int n : {7, 3, 9})
        text += "[Team #0" + std::to_string(n) + "]\r\nName=t" + std::to_string(n) +
                ",e,x\r\nPerformance=800,790,100\r\nFirst Driver=5, spaced ,1,2,3,4  \r\n"
                "Second Driver=6,b,1,2,3,4\r\n\r\n";
    Loader teams;
    teams.set = sampleTeamSet();
    ASSERT_TRUE(teams.load(text + "[File]\r\nVersion=213\r\n", PerfFormat::Text));
    EXPECT_EQ(teams.set.teams[0].TN, "t7");
    // Name splits at the first comma only, so the engine name keeps "e,x".
    EXPECT_EQ(teams.set.teams[0].EN, "e,x");
    EXPECT_EQ(teams.set.teams[2].TN, "t9");
    EXPECT_EQ(teams.set.teams[3].TN, "team 3");
    EXPECT_EQ(teams.set.teams[1].PQ, 800);
    EXPECT_EQ(teams.set.teams[1].PR, 790);
    const DriverRecord& d = teams.set.drivers[2];
    // The name keeps its spaces, and the spaces after the last number are ignored. The values 1 to
    // 4 land in RA, RV, QA, QV.
    EXPECT_EQ(d.DN, " spaced ");
    EXPECT_EQ(d.RA, 1);
    EXPECT_EQ(d.RV, 2);
    EXPECT_EQ(d.QA, 3);
    EXPECT_EQ(d.QV, 4);
    // Driver 2 is the first driver of the second section. Its number 5 differs from the sample, so
    // NB is marked changed.
    EXPECT_TRUE(teams.state.isChanged(2, DriverField::NB));

    // Without [File]: not a performance file, but what was read stays.
    Loader noFile;
    // Without "[File]" the load fails with kMsgNotPerfFile and reports no status, but the teams
    // read so far stay applied.
    EXPECT_FALSE(noFile.load(text, PerfFormat::Text));
    EXPECT_EQ(noFile.dialogs.messages, std::vector<std::string>{kMsgNotPerfFile});
    EXPECT_EQ(noFile.set.teams[0].TN, "t7");
    EXPECT_TRUE(noFile.dialogs.statuses.empty());
}

TEST(PerfFiles, BrokenFilesNameTheFileAndLine) {
    struct Case {
        const char* text;
        PerfFormat format;
        const char* message;
    };
    const Case cases[] = {
        {"[Team #00]\r\nName=a,b\r\nPerformance 800,790,1\r\n", PerfFormat::Text,
         "bad.txt, line 3: no \"=\" where a value is expected"},
        {"[Team #00]\r\nName=a,b\r\n", PerfFormat::Text,
         "bad.txt, line 3: the file ends where more lines are expected"},
        {"[Tyres]\r\nTeam #00=x\r\n", PerfFormat::Text,
         "bad.txt, line 2: 'x' is not a valid integer value"},
        {"[NBR]\r\n0=1\r\n1=2\r\n", PerfFormat::G4p,
         "bad.txt, line 4: the file ends where more lines are expected"},
        {"", PerfFormat::G4p, "bad.txt, line 1: the file ends where more lines are expected"},
    };
    for (const Case& c : cases) {
        Loader l;
        l.set = sampleTeamSet();
        EXPECT_FALSE(l.load(c.text, c.format, "bad.txt"));
        EXPECT_EQ(l.dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(l.dialogs.statuses.empty());
    }
    // The first team's names were applied before the fault.
    Loader partial;
    partial.load(cases[0].text, PerfFormat::Text);
    EXPECT_EQ(partial.set.teams[0].TN, "");
}

TEST(PerfFiles, TyreAndGearValuesOutOfRangeAreKept) {
    std::string text = "[File]\r\nVersion=213\r\n[Tyres]\r\n";
    for (int t = 0; t < kTeamCount; ++t)
        text += "T=" + std::to_string(t == 1 ? 2 : t == 4 ? 3 : 1) + "\r\n";
    text += "[Gears]\r\n";
    for (int t = 0; t < kTeamCount; ++t)
        text += "T=" + std::to_string(t == 6 ? 9 : 7) + "\r\n";
    Loader l;
    l.set = sampleTeamSet();
    ASSERT_TRUE(l.load(text, PerfFormat::Text, "r.txt"));
    EXPECT_EQ(l.set.teams[0].TT, 1);
    EXPECT_EQ(l.set.teams[1].TT, 2);
    // A value out of range keeps the team's old value, and one message per section names the teams
    // affected.
    EXPECT_EQ(l.set.teams[4].TT, sampleTeamSet().teams[4].TT);
    EXPECT_EQ(l.set.teams[6].CG, sampleTeamSet().teams[6].CG);
    EXPECT_EQ(l.set.teams[7].CG, 7);
    ASSERT_EQ(l.dialogs.messages.size(), 2u);
    EXPECT_NE(l.dialogs.messages[0].find("team(s) 4 "), std::string::npos);
    EXPECT_NE(l.dialogs.messages[1].find("team(s) 6 "), std::string::npos);
}

TEST(PerfFiles, CommandsPickFormatByNameAndFileType) {
    // The extension decides the format, matched without regard to letter case.
    EXPECT_EQ(perfFileFormat("A.TXT"), PerfFormat::Text);
    EXPECT_EQ(perfFileFormat("a.G4p"), PerfFormat::G4p);
    EXPECT_EQ(perfFileFormat("a.car"), PerfFormat::Unknown);

    pitwright::test::TempDir dir;
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    TeamSet source = sampleTeamSet();
    std::string path = (dir / "season.txt").string();
    // The chosen file type 2 is g4p, but the name ends in .txt. The save follows the type.
    dialogs.fileAnswers.push_back(FileChoice{path, 2}); // g4p type, .txt name
    ASSERT_TRUE(SavePerformanceFile(settings, dialogs, source, "./"));
    EXPECT_EQ(dialogs.statuses.back(), kStatusPerfSaved);
    Bytes saved = readWholeFile(path);
    EXPECT_EQ(std::string(saved.begin(), saved.end()), perfG4pFile(source));

    // Loading goes by the name: read as text, it has no [File] section.
    Loader l;
    l.dialogs.fileAnswers.push_back(FileChoice{path, 1});
    // The load follows the name, so the g4p bytes are read as text and no "[File]" section is
    // found.
    EXPECT_FALSE(LoadPerformanceFile(settings, l.dialogs, l.set, l.state, l.list, "./"));
    EXPECT_EQ(l.dialogs.messages.back(), kMsgNotPerfFile);
    // The chosen path is stored in the settings even though the load failed.
    EXPECT_EQ(settings.string(SettingsPlace::Program, "LoadPerfsPath", ""), path);

    // An empty answer stands for a cancelled choice. The dialog was still offered the last saved
    // name without its extension.
    dialogs.fileAnswers.push_back(std::nullopt);
    SavePerformanceFile(settings, dialogs, source, "./");
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, "season");
}

// Seeds for the performance file fuzz target, made by our own writers.
TEST(PerfFiles, FuzzSeedsMatchTheWriters) {
    // checkOrWriteSeeds compares these inputs with the stored seeds or writes them: both formats,
    // a file with only "[File]", and a text file cut to a third.
    TeamSet s = sampleTeamSet();
    auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    std::string text = perfTextFile(s);
    test::checkOrWriteSeeds("perf_file",
                            {{"season.txt", bytes(text)},
                             {"season.g4p", bytes(perfG4pFile(s))},
                             {"file_section_only.txt", bytes("[File]\r\nVersion=212\r\n")},
                             {"cut_short.txt", bytes(text.substr(0, text.size() / 3))}});
}
