/*
 * Gives a name typed without an extension in a save dialog the extension of the chosen filter
 * pair's single "*.ext" pattern, and returns every other path unchanged.
 */
#include "app/user_dialogs.h"

#include "app/text.h"

namespace pitwright {

std::string withChosenExtension(const std::string& path, const std::string& filter,
                                int filterIndex) {
    const std::string name = fileNamePart(path);
    if (name.empty() || name.find('.') != std::string::npos || filterIndex < 1)
        return path;
    // The filter is "description|pattern|description|pattern...".
    std::size_t start = 0;
    // Skips 2 * filterIndex - 1 bars. With "A|*.a|B|*.b" and index 2, start stops at "*.b" and the
    // result is path + ".b".
    for (int field = 1; field < 2 * filterIndex; ++field) {
        start = filter.find('|', start);
        if (start == std::string::npos)
            return path;
        ++start;
    }
    const std::string pattern = filter.substr(start, filter.find('|', start) - start);
    // Only a single "*.ext" pattern names one extension.
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
        pattern.find_first_of(";*?", 2) != std::string::npos)
        return path;
    return path + pattern.substr(1);
}

} // namespace pitwright
