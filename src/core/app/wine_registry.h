// Wine's registry files (a prefix's system.reg) in their text form: a
// section per key, `[Software\\Infogrames\\Grand Prix 4] 1797139105`, a
// `#time=` line, then its values, `"Directory"="C:\\Games\\GP4"`, with Wine's
// escapes. Read from text, never from a path, trusting nothing in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pitwright {

// A text value looked up in a registry file: found, absent (value empty and
// no problem), or unreadable, with the reason (a file that is not a Wine
// registry, a value cut off or not terminated, a value that is not text, a
// broken character).
struct RegistryText {
    std::optional<std::string> value; // UTF-8
    std::string problem;
};

// The text value valueName of key ("Software\Infogrames\..." with single
// backslashes). Keys and value names are matched without regard to case, as
// the registry matches them; the first section of the key counts. A value
// holding a zero character ends there, as a program reading it would see it.
RegistryText findRegistryText(std::string_view registryFile, std::string_view key,
                              std::string_view valueName);

} // namespace pitwright
