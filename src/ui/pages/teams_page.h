// The Teams page: arm and rim colours and tyre brands, and the team names, powers, failure rates
// and gears.
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class TeamsPage : public FieldPage {
public:
    explicit TeamsPage(const PageContext& context);
};

} // namespace pitwright
