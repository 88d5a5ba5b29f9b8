// The Positions page: the cockpit, the per-team T-cam, helmet and external steering wheel
// positions, and the wheel positions.
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class PositionsPage : public FieldPage {
public:
    explicit PositionsPage(const PageContext& context);
};

} // namespace pitwright
