// The Carshapes page: the team operations, each team's carshape and the high quality switches.
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class CarshapesPage : public FieldPage {
public:
    explicit CarshapesPage(const PageContext& context);
};

} // namespace pitwright
