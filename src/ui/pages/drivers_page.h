// The Drivers page: the drivers' numbers, names and abilities and, while it is shown, the driver
// operations and the performance calculator.
#pragma once

#include "pages/field_page.h"

namespace pitwright {

class DriversPage : public FieldPage {
public:
    explicit DriversPage(const PageContext& context);
    void showState() override;
    QWidget* measuredPart() const override { return m_narrow; }
    // The operations and the calculator, seen only while the calculator is shown.
    void setCalculatorShown(bool shown);

private:
    QWidget* m_narrow = nullptr;
    QPushButton* m_perfsButton = nullptr;
    QWidget* m_calculatorPart = nullptr;
};

} // namespace pitwright
