/*
 * Registers the command line's overlay options, recovers them in the order they were typed, and
 * runs each one against the form or the editor it wraps. addOverlayOptions binds every option to a
 * vector in OverlayOptions, so repeated options pile up there. overlaysInOrder then walks CLI11's
 * parse order to rebuild one (option, value) list in command-line order. runOverlay handles
 * --field, --change-drivers, --page and --perfs-button on the form itself. It sends every other
 * overlay through form.bulk into runCoreOverlay, which calls the same editor operations the window
 * uses. Bad arguments surface as ChangesError carrying the option's name.
 */
#include "overlays.h"

#include "app/text_encoding.h"

#include "set_json.h"

#include "app/text.h"
#include "editor/file_commands.h"
#include "editor/group_defaults.h"
#include "perf/perf_files.h"
#include "teamfiles/team_file.h"
#include "teamfiles/team_ops.h"

#include <algorithm>
#include <map>

namespace pitwright::cli {

namespace {

// The names overlaysInOrder recognises; an option not listed here is skipped there, so a new
// overlay needs an entry here as well as in addOverlayOptions and a dispatcher.
const char* const kOverlayNames[] = {
    "--team-file",      "--perf-file",      "--defaults", "--swap-teams",   "--copy-team",
    "--swap-drivers",   "--change-drivers", "--slot",     "--season-order", "--swap-images",
    "--swap-portraits", "--field",          "--page",     "--perfs-button"};

// Empty parts are kept: "1," gives {"1", ""} and "" gives {""}, so callers counting parts reject
// "1" and "1,2,3" alike.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ',') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

// parseIndex takes 0..count-1, and the message quotes that range, e.g. "0 to 10" for a count of
// 11.
int indexArg(const std::string& text, int count, const std::string& option) {
    auto value = parseIndex(text, count);
    if (!value)
        throw ChangesError(option + ": \"" + text + "\" is not an index from 0 to " +
                           std::to_string(count - 1));
    return *value;
}

// Both indices are checked against the same count; equal indices pass, which --swap-images relies
// on for "A,A".
std::pair<int, int> pairArg(const std::string& text, int count, const std::string& option) {
    auto parts = splitCommas(text);
    if (parts.size() != 2)
        throw ChangesError(option + ": expected two indices A,B");
    return {indexArg(parts[0], count, option), indexArg(parts[1], count, option)};
}

// Both file overlays load as a file dropped onto the window does.
bool loadTeamFileOverlay(const std::string& file, Editor& editor) {
    // The kind is checked before loading, so a file of another kind throws ChangesError, while a
    // recognised file that fails to load only makes this return false.
    if (teamFileKind(file) == TeamFileKind::Other)
        throw ChangesError("--team-file: " + file + " is not a .car, .cam or .tyr file");
    return loadDroppedFile(editor, file).loaded;
}

bool loadPerfFileOverlay(const std::string& file, Editor& editor) {
    if (perfFileFormat(file) == PerfFormat::Unknown)
        throw ChangesError("--perf-file: " + file + " is neither a .txt nor a .g4p file");
    return loadDroppedFile(editor, file).loaded;
}

// "--slot T,NAME": NAME picked in team T's slot list, which offers the
// archive's carshapes only.
bool slotOverlay(const std::string& text, Editor& editor) {
    // Splits at the first comma only, so the name keeps any later commas: "3,A,B" is team 3 and
    // carshape "A,B".
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw ChangesError("--slot: expected TEAM,CARSHAPE");
    const int team = indexArg(text.substr(0, comma), kTeamCount, "--slot");
    const std::string name = text.substr(comma + 1);
    const auto& list = editor.archive.CarshapeList();
    // The match ignores case, and *found (the archive's own spelling) is what gets stored, not the
    // text as typed.
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const std::string& c) { return equalsNoCase(c, name); });
    if (found == list.end())
        throw ChangesError("--slot: \"" + name + "\" is not a carshape of the cars wad");
    chooseCarshape(editor.set, editor.slots, team, *found);
    return true;
}

void defaultsOverlay(const std::string& name, Editor& editor) {
    // An unknown group name throws here; applyDefaults is only reached with a recognised group.
    auto group = defaultGroupFromName(name);
    if (!group)
        throw ChangesError("--defaults: unknown group \"" + name + "\"");
    applyDefaults(*group, editor);
}

// What a person does who presses the mouse in the field and pastes the text
// over its contents: the press and click rules, then the change rule.
bool fieldOverlay(const std::string& value, Form& form) {
    // Splits at the first '=', so the text may itself hold '=': "TN=a=b" sets field "TN" to "a=b".
    const std::size_t eq = value.find('=');
    if (eq == std::string::npos)
        throw ChangesError("--field: expected NAME=TEXT, not \"" + value + "\"");
    const std::string name = value.substr(0, eq);
    if (!form.hasField(name))
        throw ChangesError("--field: the window has no field \"" + name + "\"");
    // The form holds the game's Windows-1252 bytes; the command line is Unicode.
    const std::optional<std::string> text = utf8ToCp1252(value.substr(eq + 1));
    if (!text)
        throw ChangesError("--field: " + name + " holds a character the game cannot store");
    // Press, end of drag, click, then set text, in the order a mouse would produce them, so the
    // field's press and click rules run before its change rule; the form's invalid_argument is
    // rethrown as ChangesError.
    try {
        form.press(name);
        form.dragEnd();
        form.click(name);
        form.setText(name, *text);
    } catch (const std::invalid_argument& e) {
        throw ChangesError(std::string("--field: ") + e.what());
    }
    const FieldState& f = form.field(name);
    // A value the field marks invalid does not throw; the message is shown and true is still
    // returned.
    if (f.mark == FieldMark::Invalid)
        form.editor().dialogs.showMessage(f.why); // as the window would; the run goes on
    return true;
}

// Through the form, so the entries show the plain sums as the window does.
bool changeDriversOverlay(const std::string& text, Form& form) {
    auto parts = splitCommas(text);
    if (parts.size() != 3)
        throw ChangesError("--change-drivers: expected ITEM,EVENT,AMOUNT");
    // Built once; lookup is exact, so "Ability" or "RACE" is refused.
    static const std::map<std::string, DriverItem> items = {{"ability", DriverItem::Ability},
                                                            {"variation", DriverItem::Variation}};
    static const std::map<std::string, DriverEvent> events = {{"qualify", DriverEvent::Qualify},
                                                              {"race", DriverEvent::Race},
                                                              {"both", DriverEvent::Both}};
    auto item = items.find(parts[0]);
    auto event = events.find(parts[1]);
    if (item == items.end())
        throw ChangesError("--change-drivers: ITEM is ability or variation");
    if (event == events.end())
        throw ChangesError("--change-drivers: EVENT is qualify, race or both");
    // AMOUNT goes on as text; the form parses it and its answer is this overlay's result.
    return form.changeDrivers(item->second, event->second, parts[2]);
}

} // namespace

// Each add_option appends every use to its vector; the flag's int64 counts presses.
void addOverlayOptions(CLI::App* cmd, OverlayOptions& opts) {
    cmd->add_option("--team-file", opts.teamFiles,
                    "Load a team (.car), camera set (.cam) or tyre set (.tyr) file");
    cmd->add_option("--perf-file", opts.perfFiles, "Load a performance file (.txt or .g4p)");
    cmd->add_option(
        "--defaults", opts.defaults,
        "Reset a group: cameras, tcam, helmets, wheel, cockpit, tyre-positions, rims, arms, "
        "brands, team-names, team-data, driver-names, driver-data, carshapes, ratio, all");
    cmd->add_option("--swap-teams", opts.swapTeams, "Swap teams A,B (with their pictures)");
    cmd->add_option("--copy-team", opts.copyTeams, "Copy team A onto team B");
    cmd->add_option("--swap-drivers", opts.swapDrivers, "Swap drivers A,B (with their portraits)");
    cmd->add_option(
        "--change-drivers", opts.changeDrivers,
        "Change every driver's ITEM (ability|variation) for EVENT (qualify|race|both) by AMOUNT");
    cmd->add_option("--slot", opts.slots, "Pick carshape NAME in team T's slot: T,NAME");
    cmd->add_option("--season-order", opts.seasonOrders,
                    "Label the slots after a season's order: 2001, 2002, 2003 or 2004");
    cmd->add_option("--swap-images", opts.swapImages,
                    "Swap the pictures of teams A,B (A,A: team A's two portraits)");
    cmd->add_option("--swap-portraits", opts.swapPortraits,
                    "Swap the portraits of drivers A,B only");
    cmd->add_option("--field", opts.fields,
                    "Paste TEXT into the window's field NAME (NAME=TEXT), running its rules");
    cmd->add_option("--page", opts.pages,
                    "Turn to the window's page INDEX (0 Cameras .. 6 Carshapes)");
    cmd->add_flag("--perfs-button", opts.perfsButton,
                  "Press the button that shows or hides the performance calculator");
}

std::vector<Overlay> overlaysInOrder(const CLI::App* cmd) {
    // Counts how many times each option has been met so far in parse order, so its i-th appearance
    // takes results()[i]: "--slot 1,A --team-file x --slot 2,B" gives the second --slot i = 1 and
    // value "2,B".
    std::map<const CLI::Option*, std::size_t> used;
    std::vector<Overlay> out;
    for (const CLI::Option* opt : cmd->parse_order()) {
        std::string name;
        for (const char* candidate : kOverlayNames)
            if (opt->check_name(candidate))
                name = candidate;
        if (name.empty())
            continue;
        std::size_t i = used[opt]++;
        const auto& results = opt->results();
        // The flag has no value; one entry is made per occurrence in parse order, so two presses
        // toggle twice.
        if (name == "--perfs-button")
            out.push_back({name, ""});
        else if (i < results.size())
            out.push_back({name, results[i]});
    }
    return out;
}

namespace {

// Dispatches on the option's exact text; each branch returns the core call's result, or true where
// the call gives none.
bool runCoreOverlay(const Overlay& o, Editor& editor) {
    if (o.option == "--team-file")
        return loadTeamFileOverlay(o.value, editor);
    if (o.option == "--perf-file")
        return loadPerfFileOverlay(o.value, editor);
    if (o.option == "--defaults") {
        defaultsOverlay(o.value, editor);
        return true;
    }
    if (o.option == "--swap-teams" || o.option == "--copy-team") {
        // Swap and copy share the pair check against kTeamCount; only the TeamOp differs.
        auto [a, b] = pairArg(o.value, kTeamCount, o.option);
        return applyTeamOperation(editor.set, editor.slots, editor.images,
                                  o.option == "--copy-team" ? TeamOp::Copy : TeamOp::Swap, a, b);
    }
    if (o.option == "--swap-drivers") {
        auto [a, b] = pairArg(o.value, kDriverCount, o.option);
        return swapDrivers(editor.set, editor.drivers, editor.perfList, a, b, editor.images);
    }
    if (o.option == "--slot")
        return slotOverlay(o.value, editor);
    if (o.option == "--season-order") {
        // parseIndex with 2005 accepts 0..2004, and the lower bound then narrows this to
        // 2001..2004, stored as 0..3: "2003" sets F1Year to 2.
        auto year = parseIndex(o.value, 2005);
        if (!year || *year < 2001)
            throw ChangesError("--season-order: 2001, 2002, 2003 or 2004");
        editor.set.F1Year = *year - 2001;
        return true;
    }
    if (o.option == "--swap-images") {
        auto [a, b] = pairArg(o.value, kTeamCount, o.option);
        swapTeamImages(editor.images, a, b);
        return true;
    }
    if (o.option == "--swap-portraits") {
        auto [a, b] = pairArg(o.value, kDriverCount, o.option);
        swapDriverImages(editor.images, a, b);
        return true;
    }
    throw ChangesError("unknown overlay " + o.option);
}

} // namespace

// The form-level overlays return first; anything else runs inside one bulk change labelled "option
// value".
bool runOverlay(const Overlay& o, Form& form) {
    if (o.option == "--field")
        return fieldOverlay(o.value, form);
    if (o.option == "--change-drivers")
        return changeDriversOverlay(o.value, form);
    // The window's own state: what its page control and button would do.
    if (o.option == "--page") {
        // Pages run from 0 to Page::Carshapes; one past it is the exclusive bound parseIndex
        // needs.
        auto page = parseIndex(o.value, static_cast<int>(Page::Carshapes) + 1);
        if (!page)
            throw ChangesError("--page: a page from 0 to 6");
        form.pageChanged(*page);
        return true;
    }
    if (o.option == "--perfs-button") {
        form.perfsButtonClick();
        return true;
    }
    bool ok = false;
    // ok starts false, so if bulk does not run the lambda, or the core call reports failure, the
    // overlay returns false.
    const bool ran =
        form.bulk(o.option + " " + o.value, [&] { ok = runCoreOverlay(o, form.editor()); });
    return ran && ok;
}

} // namespace pitwright::cli
