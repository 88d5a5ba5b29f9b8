// Whether a field's text is a value the game's files can hold: one check for
// the field's mark, Apply All's refusal and every bulk change.
#include "editor/form_impl.h"

namespace pitwright {

std::optional<std::string> textRefusal(std::size_t i, std::string_view text) {
    const FieldInfo& info = formFields()[i];
    const std::string t(text);
    switch (conversionOf(fieldRoles()[i].role)) {
    case Conversion::Whole: {
        auto v = parseWhole(text);
        if (!v)
            return notWholeNumberMessage(t);
        return outOfRangeMessage(info, *v);
    }
    case Conversion::Decimal: {
        auto v = parseDecimal(text);
        if (!v)
            return notDecimalMessage(t);
        return outOfRangeMessage(info, *v);
    }
    default:
        break;
    }
    return std::nullopt;
}

} // namespace pitwright
