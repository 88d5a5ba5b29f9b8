/*
 * Builds the Drivers page from two parts side by side: the narrow driver data grid with the
 * calculator button, and the calculator part. The calculator part holds the driver operations and
 * the performance list and stays hidden until setCalculatorShown. The swap and change Apply
 * buttons and the list carry names that PageOperations finds and binds. The calculator button and
 * the Default buttons go to the form here.
 */
#include "pages/drivers_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pitwright {

DriversPage::DriversPage(const PageContext& context) : FieldPage(context, "PageDrivers") {
    QGridLayout* g = grid();
    g->addWidget(header(QStringLiteral("Nb")), 1, 0);
    g->addWidget(header(QStringLiteral("Driver Names")), 1, 1);
    g->addWidget(header(QStringLiteral("Qualify")), 0, 2, 1, 2);
    g->addWidget(header(QStringLiteral("Race")), 0, 4, 1, 2);
    for (int k = 0; k < 2; ++k) {
        g->addWidget(header(QStringLiteral("Ability")), 1, 2 + 2 * k);
        g->addWidget(header(QStringLiteral("Var.")), 1, 3 + 2 * k);
    }
    // Driver rows start at grid row 2, below the two header rows, and each driver's fields carry
    // its index, as in LMDNB0 and LMDDN0.
    for (int d = 0; d < kDriverCount; ++d) {
        const int r = d + 2;
        g->addWidget(m_fields->edit(num("LMDNB", d), 24), r, 0);
        QLineEdit* name = m_fields->edit(num("LMDDN", d));
        // Names take the width the page leaves: a long one shows whole.
        name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 17 + 8);
        name->setMaximumWidth(QWIDGETSIZE_MAX);
        g->addWidget(name, r, 1);
        g->addWidget(m_fields->edit(num("LMDQA", d), 39), r, 2);
        g->addWidget(m_fields->edit(num("LMDQV", d), 34), r, 3);
        g->addWidget(m_fields->edit(num("LMDRA", d), 39), r, 4);
        g->addWidget(m_fields->edit(num("LMDRV", d), 34), r, 5);
    }
    g->setColumnStretch(1, 1);
    auto* buttons = new QWidget;
    buttons->setLayout(row({defaultButton("LMDButton9", "Default Names", "Default driver names"),
                            defaultButton("LMDButton10", "Default Datas", "Default driver data")}));
    g->addWidget(buttons, kDriverCount + 2, 0, 1, 6);
    QGroupBox* driverDatas = group("Driver Datas", g);

    // This caption is only the first one; showState replaces it with the form's
    // perfsButtonCaption.
    m_perfsButton =
        button("PerfsButton", "Hide Performance Calculator <<", "Performance calculator");
    connect(m_perfsButton, &QPushButton::clicked, this,
            [this] { guard([&] { m_form.perfsButtonClick(); }); });
    // measuredPart returns this narrow part alone, so the page control makes room for the driver
    // data without the calculator.
    m_narrow = column({driverDatas, m_perfsButton});
    m_narrow->setObjectName(QStringLiteral("DriverDatas"));

    // Seen only while the calculator is shown; the operations are bound with
    // the calculator.
    auto* ops = new QVBoxLayout;
    auto* swap = new QLabel(QStringLiteral("Swap"));
    auto* and1 = new QLabel(QStringLiteral("and"));
    QPushButton* swapApply = button("SwapDriversButton", "Apply", "Apply the driver swap");
    // Created disabled, like the change Apply below; PageOperations enables both when it binds
    // them.
    swapApply->setEnabled(false);
    ops->addLayout(row({swap, widening(m_fields->list("LMDSwapDriver1")), and1,
                        widening(m_fields->list("LMDSwapDriver2")), swapApply},
                       false));
    QPushButton* changeApply = button("LMDButton14", "Apply", "Apply the driver change");
    changeApply->setEnabled(false);
    ops->addLayout(
        row({new QLabel(QStringLiteral("Change")), widening(m_fields->list("LMDChangeItem")),
             new QLabel(QStringLiteral("for")), widening(m_fields->list("LMDChangeEvent")),
             new QLabel(QStringLiteral("by")), m_fields->edit("LMDChangeAmount", 39), changeApply},
            false));

    auto* calc = new QVBoxLayout;
    calc->addLayout(
        row({new QLabel(QStringLiteral("Ratio BHP/Ability :")), m_fields->edit("LMDEdit107", 60),
             defaultButton("LMDButton13", "Default", "Default ratio")}));
    calc->addLayout(row({new QLabel(QStringLiteral("Sort by")), m_fields->list("LMDSort")}));
    // PageOperations finds the list by this object name and adds header sorting, Copy and right
    // alignment to it.
    auto* perfList = new QTreeWidget;
    perfList->setObjectName(QStringLiteral("LMDPerflist"));
    perfList->setAccessibleName(QStringLiteral("Performance of the drivers"));
    perfList->setRootIsDecorated(false);
    perfList->setHeaderLabels(
        {QStringLiteral("Driver"), QStringLiteral("Qualify %"), QStringLiteral("Race %")});
    perfList->setColumnWidth(0, 120);
    perfList->setColumnWidth(1, 60);
    perfList->setColumnWidth(2, 60);
    // The stretch factor gives the list all the height left under the ratio and sort rows.
    calc->addWidget(perfList, 1);

    // The list takes the height the operations leave.
    m_calculatorPart = new QWidget;
    auto* calcColumn = new QVBoxLayout(m_calculatorPart);
    calcColumn->setContentsMargins(1, 0, 1, 0);
    calcColumn->setSpacing(2);
    calcColumn->addWidget(group("Drivers Operations", ops));
    calcColumn->addWidget(group("Performance Calculator", calc), 1);
    m_calculatorPart->setObjectName(QStringLiteral("CalculatorPart"));
    // Hidden at start; setCalculatorShown only toggles this visibility.
    m_calculatorPart->hide();

    auto* content = new QWidget;
    auto* h = new QHBoxLayout(content);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_narrow);
    // The calculator part takes all the width the narrow part leaves.
    h->addWidget(m_calculatorPart, 1);
    setWidget(content);
}

void DriversPage::showState() {
    FieldPage::showState();
    m_perfsButton->setText(QString::fromStdString(m_form.perfsButtonCaption()));
}

void DriversPage::setCalculatorShown(bool shown) {
    m_calculatorPart->setVisible(shown);
}

} // namespace pitwright
