// The Images page: the previewed team's pictures and the picture swaps.
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class ImagesPage : public FieldPage {
public:
    explicit ImagesPage(const PageContext& context);
};

} // namespace pitwright
