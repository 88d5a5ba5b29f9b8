// Feeds the command line's JSON: the bytes before the first zero byte become
// the names a game file could hold, which dump must print and take back
// unchanged; the rest is read as a CHANGES.json, which is applied or refused
// with a ChangesError and nothing else.
#include "set_json.h"

#include "quiet_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace pitwright;
using pitwright::cli::Json;
using pitwright::fuzz::QuietDialogs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* end = data + size;
    const auto* zero = std::find(data, end, std::uint8_t{0});
    const std::string names(data, zero);

    MemorySettingsStore settings;
    QuietDialogs dialogs;
    Editor editor(settings, dialogs);
    // Any bytes may stand in a name field; spread them over the names.
    for (std::size_t i = 0; i < names.size(); i += 7) {
        const std::string part = names.substr(i, 7);
        const std::size_t k = i / 7;
        editor.set.drivers[k % kDriverCount].DN += part;
        editor.set.teams[k % kTeamCount].TN += part;
        editor.set.teams[(k + 3) % kTeamCount].EN += part;
    }
    const Json dumped = cli::toJson(editor);
    const std::string text = dumped.dump(2);
    try {
        cli::applyChanges(Json::parse(text), editor);
    } catch (const cli::ChangesError&) {
        std::abort(); // a dump fed back must always be taken
    }
    if (cli::toJson(editor) != dumped)
        std::abort();

    if (zero == end)
        return 0;
    Json changes = Json::parse(zero + 1, end, nullptr, false);
    if (changes.is_discarded())
        return 0;
    try {
        cli::applyChanges(changes, editor);
        (void)cli::toJson(editor).dump();
    } catch (const cli::ChangesError&) {
    }
    return 0;
}
