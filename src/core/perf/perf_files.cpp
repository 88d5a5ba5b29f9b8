/*
 * Loads and saves performance files in two line formats: a sectioned text form (.txt) and a
 * numbered-key form (.g4p). Loading splits the content into lines with LineCursor, whose failures
 * throw PerfFault. A Filler puts each value into the TeamSet, marks driver values that change and
 * collects the teams whose gear count or tyre brand it refuses. loadPerformanceFile catches the
 * fault, reports the refusals and rebuilds the driver list. Saving builds the whole text with
 * perfTextFile or perfG4pFile and writes it, and LoadPerformanceFile and SavePerformanceFile wrap
 * this in file dialogs with paths remembered in the settings.
 */
#include "perf/perf_files.h"
#include "io/platform.h"

#include "app/text.h"
#include "model/brand_rules.h"
#include "model/conversions.h"

#include <stdexcept>

namespace pitwright {

namespace {

std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}

// A fault of the file at a line; caught once at the loader's boundary.
struct PerfFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LineCursor {
public:
    // Splits at each '\n' and drops one trailing '\r', so both line ends read alike. A final
    // newline adds no empty line, and empty content gives no lines. The views point into content,
    // which must outlive the cursor.
    LineCursor(std::string_view content, std::string fileName) : m_fileName(std::move(fileName)) {
        while (!content.empty()) {
            std::size_t end = content.find('\n');
            std::string_view line = content.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            m_lines.push_back(line);
            if (end == std::string_view::npos)
                break;
            content.remove_prefix(end + 1);
        }
    }

    bool atEnd() const { return m_next >= m_lines.size(); }
    // m_next counts the lines read, which is also the 1-based number of the last one read.
    std::size_t lineNumber() const { return m_next; } // of the line last read

    std::string_view next() {
        // The failure names the line that was expected, one past the last one read.
        if (atEnd())
            fail(m_next + 1, "the file ends where more lines are expected");
        return m_lines[m_next++];
    }
    void skip(int n) {
        for (int i = 0; i < n; ++i)
            next();
    }
    std::string value() {
        std::string_view line = next();
        // Only the text after the first '=' is used; the key before it is not checked.
        auto v = readg4p(line);
        if (!v)
            fail(m_next, "no \"=\" where a value is expected");
        return *v;
    }
    int integer(const std::string& text) const {
        auto v = parseInteger(text);
        if (!v)
            fail(m_next, notAnIntegerMessage(text));
        return *v;
    }
    int intValue() { return integer(value()); }

    // Throws PerfFault, which passes out of the loaders and is caught in loadPerformanceFile.
    [[noreturn]] void fail(std::size_t line, const std::string& what) const {
        throw PerfFault(m_fileName + ", line " + std::to_string(line) + ": " + what);
    }

private:
    std::vector<std::string_view> m_lines;
    std::size_t m_next = 0;
    std::string m_fileName;
};

// Puts a value where an entry would, marking driver values that change.
struct Filler {
    TeamSet& set;
    DriverEditState& state;
    std::vector<int> refusedBrands, refusedGears;

    // Compares the fitted value with the field, so the entry is marked only when what the set
    // holds changes.
    void driverNumber(int d, DriverField f, int v) {
        int& slot = pitwright::driverNumber(set.drivers[idx(d)], f);
        int stored = fitDriverNumber(f, v);
        if (slot != stored)
            state.mark(d, f);
        slot = stored;
    }
    void driverName(int d, const std::string& name) {
        // NUL characters are removed before the comparison, so a name differing only in them is
        // not marked.
        std::string clean = removeNul(name);
        if (set.drivers[idx(d)].DN != clean)
            state.mark(d, DriverField::DN);
        set.drivers[idx(d)].DN = clean;
    }
    // The round trip through the stored form keeps only a power the stored field can hold.
    void power(int& field, int shown) { field = powerFromStored(powerToStored(shown)); }
    void gears(int t, int cg) {
        // Only 6 or 7 gears are taken; any other count leaves the team's gears as they are and
        // lists the team for the report.
        if (cg == 6 || cg == 7)
            set.teams[idx(t)].CG = cg;
        else
            refusedGears.push_back(t);
    }
    void brand(int t, int index) {
        if (brandInRange(t, index))
            set.teams[idx(t)].TT = index;
        else
            refusedBrands.push_back(t);
    }
    // Refused brands and gears are reported after loading, or before the fault's message when
    // loading fails.
    void report(const std::string& fileName, UserDialogs& dialogs) const {
        reportRefusedBrands(refusedBrands, fileName, dialogs);
        if (!refusedGears.empty())
            dialogs.showMessage(fileName + ": the gear count of team(s) " +
                                indexList(refusedGears) + " is not 6 or 7; they keep their gears.");
    }
};

// Reads sections strictly in the order perfG4pFile writes them. Each header line is skipped
// unread, and the 22 driver or 11 team lines after it are taken by position.
void loadG4p(LineCursor& in, Filler& f) {
    // The [QP], [RP], [QA] and [RA] sections hold QA, RA, QV and RV, in this order.
    const DriverField numbers[] = {DriverField::QA, DriverField::RA, DriverField::QV,
                                   DriverField::RV};
    in.skip(1);
    for (int d = 0; d < kDriverCount; ++d)
        f.driverNumber(d, DriverField::NB, in.intValue());
    in.skip(1);
    for (int d = 0; d < kDriverCount; ++d)
        f.driverName(d, in.value());
    for (DriverField field : numbers) {
        in.skip(1);
        for (int d = 0; d < kDriverCount; ++d)
            f.driverNumber(d, field, in.intValue());
    }
    in.skip(13); // [TNBR], its eleven lines and the next header
    for (int t = 0; t < kTeamCount; ++t)
        f.set.teams[idx(t)].TN = removeNul(in.value());
    in.skip(1);
    for (int t = 0; t < kTeamCount; ++t)
        f.set.teams[idx(t)].EN = removeNul(in.value());
    in.skip(1);
    // This format holds powers in stored form: each is cut to 16 bits and converted to the shown
    // form.
    for (int t = 0; t < kTeamCount; ++t)
        f.set.teams[idx(t)].PQ = powerFromStored(word16ToStored(in.intValue()));
    in.skip(1);
    for (int t = 0; t < kTeamCount; ++t)
        f.set.teams[idx(t)].PR = powerFromStored(word16ToStored(in.intValue()));
    in.skip(1);
    for (int t = 0; t < kTeamCount; ++t)
        f.set.teams[idx(t)].FA = word16FromStored(word16ToStored(in.intValue()));
    in.skip(1);
    for (int t = 0; t < kTeamCount; ++t)
        f.gears(t, in.intValue());
}

// Returns whether a "[File" section was found.
bool loadText(LineCursor& in, Filler& f, UserDialogs& dialogs) {
    bool found = false;
    int team = 0;
    // Scans every line; only lines starting with "[Team", "[File", "[Tyre" or "[Gear" start a
    // section, and all other lines are passed over.
    while (!in.atEnd()) {
        std::string_view line = in.next();
        // Teams are numbered in the order their sections appear, not by the number in the header.
        if (line.substr(0, 5) == "[Team") {
            // Sections beyond the eleventh team are read but not used.
            bool use = team < kTeamCount;
            std::string names = in.value();
            // The name line splits at its first comma: the team name before it, the engine after
            // it, or an empty engine when there is no comma.
            std::size_t comma = names.find(',');
            std::string powers = in.value();
            // Fields are cut from the line even in unused sections, but only used ones convert
            // them, so a non-integer there does not fault. A missing '=' still does.
            std::string pq = readperf(powers), pr = readperf(powers), fa = readperf(powers);
            if (use) {
                TeamRecord& r = f.set.teams[idx(team)];
                r.TN = names.substr(0, comma);
                r.EN = comma == std::string::npos ? "" : names.substr(comma + 1);
                f.power(r.PQ, in.integer(pq));
                f.power(r.PR, in.integer(pr));
                r.FA = word16FromStored(word16ToStored(in.integer(fa)));
            }
            for (int i = 0; i < 2; ++i) {
                std::string fields = in.value();
                std::string nb = readperf(fields), dn = readperf(fields);
                std::string ra = readperf(fields), rv = readperf(fields);
                std::string qa = readperf(fields), qv = readperf(fields);
                if (!use)
                    continue;
                // Driver i of team t is driver 2t + i.
                int d = 2 * team + i;
                f.driverNumber(d, DriverField::NB, in.integer(nb));
                // The number is marked whether or not it changed.
                f.state.mark(d, DriverField::NB);
                f.driverName(d, dn);
                // Driver lines hold the race values before the qualifying ones, as perfTextFile
                // writes them.
                f.driverNumber(d, DriverField::RA, in.integer(ra));
                f.driverNumber(d, DriverField::RV, in.integer(rv));
                f.driverNumber(d, DriverField::QA, in.integer(qa));
                f.driverNumber(d, DriverField::QV, in.integer(qv));
            }
            ++team;
            continue;
        }
        if (line.substr(0, 5) == "[File") {
            found = true;
            // A different version shows a message, but loading goes on.
            if (in.value() != kPerfTextVersion)
                dialogs.showMessage(kMsgPerfVersion);
        } else if (line.substr(0, 5) == "[Tyre") {
            // Reads the eleven lines after the header as one tyre brand index per team;
            // brandInRange decides which are kept.
            for (int t = 0; t < kTeamCount; ++t)
                f.brand(t, in.intValue());
        } else if (line.substr(0, 5) == "[Gear") {
            for (int t = 0; t < kTeamCount; ++t)
                f.gears(t, in.intValue());
        }
    }
    // Without a "[File" section loadPerformanceFile refuses the file, though team sections read
    // before it are already in the set.
    return found;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

std::string twoDigitTeam(int t) {
    // Team 5 gives "05" and team 10 gives "10".
    return (t < 10 ? "0" : "") + std::to_string(t);
}

} // namespace

PerfFormat perfFileFormat(std::string_view name) {
    // Only the final letters count, and case is ignored.
    if (endsWithNoCase(name, "txt"))
        return PerfFormat::Text;
    if (endsWithNoCase(name, "g4p"))
        return PerfFormat::G4p;
    return PerfFormat::Unknown;
}

std::optional<std::string> readg4p(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::string_view v = line.substr(eq + 1);
    // Only trailing spaces are removed; leading ones after '=' stay.
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return std::string(v);
}

std::string readperf(std::string& list) {
    // For example, successive calls on "1, 2,3 " give "1", " 2" and "3", leaving the list empty;
    // further calls give empty fields. Only the last field loses its trailing spaces, and a
    // leading space is harmless to parseInteger.
    std::size_t comma = list.find(',');
    std::string field;
    if (comma != std::string::npos) {
        field = list.substr(0, comma);
        list.erase(0, comma + 1);
        return field;
    }
    field = list;
    list.clear();
    while (!field.empty() && field.back() == ' ')
        field.pop_back();
    return field;
}

bool loadPerformanceFile(std::string_view content, const std::string& fileName, PerfFormat format,
                         TeamSet& set, DriverEditState& state, PerfList& list,
                         UserDialogs& dialogs) {
    if (format == PerfFormat::Unknown) {
        dialogs.showMessage(kMsgNotPerfFile);
        return false;
    }
    LineCursor in(content, fileName);
    Filler filler{set, state, {}, {}};
    bool recognised = false;
    try {
        if (format == PerfFormat::G4p) {
            loadG4p(in, filler);
            recognised = true;
        } else {
            recognised = loadText(in, filler, dialogs);
        }
    } catch (const PerfFault& e) {
        // Values put before the fault stay in the set, and the refusals so far are reported before
        // the fault's message.
        filler.report(fileName, dialogs);
        dialogs.showMessage(e.what());
        return false;
    }
    filler.report(fileName, dialogs);
    // Reached, after the refusals, by a text file without a "[File" section.
    if (!recognised) {
        dialogs.showMessage(kMsgNotPerfFile);
        return false;
    }
    dialogs.setStatus(kStatusPerfLoaded);
    // BuildDriverList resets the selections, so they are saved and restored around it.
    auto kept = state.selection;
    BuildDriverList(set, state, list);
    state.selection = kept;
    return true;
}

std::string perfTextFile(const TeamSet& set) {
    std::vector<std::string> lines = {kPerfTextHeader, ""};
    auto driverLine = [&](const char* key, int d) {
        const DriverRecord& r = set.drivers[idx(d)];
        // Race values come before qualifying values in this format.
        return std::string(key) + std::to_string(r.NB) + "," + r.DN + "," + std::to_string(r.RA) +
               "," + std::to_string(r.RV) + "," + std::to_string(r.QA) + "," + std::to_string(r.QV);
    };
    for (int t = 0; t < kTeamCount; ++t) {
        const TeamRecord& r = set.teams[idx(t)];
        lines.push_back("[Team #" + twoDigitTeam(t) + "]");
        // The name line joins team and engine with the comma that loading splits on.
        lines.push_back("Name=" + r.TN + "," + r.EN);
        // The order loading reads: qualifying power, race power, failure rate.
        lines.push_back("Performance=" + std::to_string(r.PQ) + "," + std::to_string(r.PR) + "," +
                        std::to_string(r.FA));
        lines.push_back(driverLine("First Driver=", 2 * t));
        lines.push_back(driverLine("Second Driver=", 2 * t + 1));
        lines.push_back("");
    }
    lines.insert(lines.end(),
                 {"", "[File]", std::string("Version=") + kPerfTextVersion, "", "[Tyres]"});
    // Only tyre brand index 1 is written as 1; any other index is written as 0.
    for (int t = 0; t < kTeamCount; ++t)
        lines.push_back("Team #" + twoDigitTeam(t) + "=" + (set.teams[idx(t)].TT == 1 ? "1" : "0"));
    lines.insert(lines.end(), {"", "[Gears]"});
    for (int t = 0; t < kTeamCount; ++t)
        lines.push_back("Team #" + twoDigitTeam(t) + "=" + std::to_string(set.teams[idx(t)].CG));
    return joinLines(lines);
}

std::string perfG4pFile(const TeamSet& set) {
    std::vector<std::string> lines;
    // Both helpers write a header and one "index=value" line per driver or team, the layout
    // loadG4p reads by position.
    auto drivers = [&](const char* header, auto value) {
        lines.push_back(header);
        for (int d = 0; d < kDriverCount; ++d)
            lines.push_back(std::to_string(d) + "=" + value(set.drivers[idx(d)]));
    };
    auto teams = [&](const char* header, auto value) {
        lines.push_back(header);
        for (int t = 0; t < kTeamCount; ++t)
            lines.push_back(std::to_string(t) + "=" + value(set.teams[idx(t)]));
    };
    using D = const DriverRecord&;
    using T = const TeamRecord&;
    drivers("[NBR]", [](D d) { return std::to_string(d.NB); });
    drivers("[Name]", [](D d) { return removeNul(d.DN); });
    // QV and RV go under [QA] and [RA], matching loadG4p's field order.
    drivers("[QP]", [](D d) { return std::to_string(d.QA); });
    drivers("[RP]", [](D d) { return std::to_string(d.RA); });
    drivers("[QA]", [](D d) { return std::to_string(d.QV); });
    drivers("[RA]", [](D d) { return std::to_string(d.RV); });
    lines.push_back("[TNBR]");
    for (int t = 0; t < kTeamCount; ++t)
        lines.push_back(std::to_string(22 + t) + "=" + std::to_string(t));
    teams("[TNAME]", [](T t) { return removeNul(t.TN); });
    teams("[TENG]", [](T t) { return removeNul(t.EN); });
    // Powers are written in stored form, which loadG4p converts back.
    teams("[TQP]", [](T t) { return std::to_string(powerToStored(t.PQ)); });
    teams("[TRP]", [](T t) { return std::to_string(powerToStored(t.PR)); });
    teams("[TFAIL]", [](T t) { return std::to_string(t.FA); });
    teams("[CGEARS]", [](T t) { return std::to_string(t.CG); });
    return joinLines(lines);
}

bool savePerformanceFile(const fs::path& path, PerfFormat format, const TeamSet& set,
                         UserDialogs& dialogs) {
    std::string text = format == PerfFormat::G4p ? perfG4pFile(set) : perfTextFile(set);
    try {
        // A FileError from writing becomes a message and false; the status is set only on success.
        saveFileAtomically(path, Bytes(text.begin(), text.end()));
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return false;
    }
    dialogs.setStatus(kStatusPerfSaved);
    return true;
}

bool loadPerformanceFileAt(const fs::path& path, TeamSet& set, DriverEditState& state,
                           PerfList& list, UserDialogs& dialogs) {
    // The format comes from the file name alone. For an unknown format the file is not read, and
    // the empty content reaches loadPerformanceFile, which shows kMsgNotPerfFile.
    PerfFormat format = perfFileFormat(pathToUtf8(path.filename()));
    Bytes bytes;
    if (format != PerfFormat::Unknown) {
        try {
            // The read is bounded by kMaxPerfFileSize.
            bytes = readWholeFile(path, kMaxPerfFileSize, "a performance file");
        } catch (const FileError& e) {
            dialogs.showMessage(e.what());
            return false;
        }
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return loadPerformanceFile(text, displayName(path), format, set, state, list, dialogs);
}

bool LoadPerformanceFile(SettingsStore& settings, UserDialogs& dialogs, TeamSet& set,
                         DriverEditState& state, PerfList& list, const std::string& currentFolder) {
    std::string last = settings.string(SettingsPlace::Program, "LoadPerfsPath", currentFolder);
    FileDialogRequest request;
    request.title = "Choose a Performance file";
    request.filter = "All Performance files (*.g4p,*.txt)|*.g4p;*.txt|"
                     "GP4Editor Performance file (*.txt)|*.txt|"
                     "PerfEditor Performance file (*.g4p)|*.g4p|All (*.*)|*.*";
    request.startFolder = folderPart(last);
    request.proposedName = fileNamePart(last);
    auto choice = dialogs.chooseOpenFile(request);
    if (!choice || choice->path.empty())
        return false;
    // The chosen path is remembered before loading, whether or not the load succeeds.
    settings.writeString(SettingsPlace::Program, "LoadPerfsPath", choice->path);
    return loadPerformanceFileAt(pathFromUtf8(choice->path), set, state, list, dialogs);
}

bool SavePerformanceFile(SettingsStore& settings, UserDialogs& dialogs, const TeamSet& set,
                         const std::string& currentFolder) {
    std::string load = settings.string(SettingsPlace::Program, "LoadPerfsPath", currentFolder);
    std::string save = settings.string(SettingsPlace::Program, "SavePerfsPath", currentFolder);
    FileDialogRequest request;
    request.title = "Save Performance File to...";
    request.filter = "GPEdit Performance file (*.txt)|*.txt|"
                     "PerfEditor Performance file (*.g4p)|*.g4p";
    request.startFolder = folderPart(save);
    std::string proposed = fileNamePart(load);
    // The proposed name is the last loaded file's name without its last four characters, the
    // extension with its dot; a name shorter than four characters gives no proposal.
    request.proposedName = proposed.substr(0, proposed.size() >= 4 ? proposed.size() - 4 : 0);
    auto choice = dialogs.chooseSaveFile(request);
    if (!choice || choice->path.empty())
        return false;
    // The path gets the chosen filter's extension before it is remembered and used.
    const std::string path = withChosenExtension(choice->path, request.filter, choice->filterIndex);
    settings.writeString(SettingsPlace::Program, "SavePerfsPath", path);
    // Filter 2 is the .g4p filter; any other index saves the text form.
    PerfFormat format = choice->filterIndex == 2 ? PerfFormat::G4p : PerfFormat::Text;
    return savePerformanceFile(pathFromUtf8(path), format, set, dialogs);
}

} // namespace pitwright
