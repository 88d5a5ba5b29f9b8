// Feeds arbitrary bytes to the Wine registry reader. A value it finds is
// UTF-8 text without a zero; a refusal always says why.
#include "app/wine_prefixes.h"
#include "app/wine_registry.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace pitwright;

namespace {

bool isUtf8WithoutZero(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead == 0)
            return false;
        // The lead byte sets the count of continuation bytes. For example, 0xE2 gives 2, so bytes
        // i+1 and i+2 must both match 10xxxxxx.
        const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // Leads 0x80 to 0xC1 and anything above 0xF4 are refused. A sequence cut short by the end
        // of the text is refused too: with 2 bytes left, a 3-extra lead fails because 2 <= 3.
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : kInstallRecordKeys) {
        RegistryText found = findRegistryText(text, key, "Directory");
        if (found.value && (!found.problem.empty() || !isUtf8WithoutZero(*found.value)))
            std::abort();
        // Finding nothing with an empty problem is allowed; a stated problem must be at least 10
        // characters.
        if (!found.value && !found.problem.empty() && found.problem.size() < 10)
            std::abort();
        if (found.value)
            (void)sameNameIgnoringCase(*found.value, text.substr(0, 64));
    }
    return 0;
}
