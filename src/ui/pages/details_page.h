// The Details page: the car and wheel detail values of every camera, kept but not edited (its tab
// is hidden).
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class DetailsPage : public FieldPage {
public:
    explicit DetailsPage(const PageContext& context);
};

} // namespace pitwright
