// The Cameras page: the camera grid with its row captions, the chase side switch and the default
// button.
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class CamerasPage : public FieldPage {
public:
    explicit CamerasPage(const PageContext& context);
    void showState() override;

private:
    QPushButton* m_switch = nullptr;
};

} // namespace pitwright
