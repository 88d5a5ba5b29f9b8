/*
 * Builds a modeless dialog that shows a SaveSelection as check boxes in three groups (cameras,
 * team values, global positions), with a select-all toggle and a Save button. Every click goes to
 * the selection, which holds the rules. showTicks then redraws every box and the toggle caption
 * from the selection, so the dialog keeps no selection state of its own. refresh sets the team row
 * names and redraws the ticks, and Save hides the dialog before running onSave.
 */
#include "save_selection_dialog.h"

#include "text_boundary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pitwright {

namespace {

// A heading label, its text read as Latin-1 and centred over the grid cells it spans.
QLabel* centred(const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

SaveSelectionDialog::SaveSelectionDialog(SaveSelection& selection, QWidget* parent)
    : QDialog(parent), m_selection(selection) {
    setObjectName(QStringLiteral("TFormSave"));
    setWindowTitle(QString::fromLatin1(kSaveSelectionCaption));
    setModal(false);

    // In the team grid, row 0 holds the group headings and row 1 the column headings, and team
    // rows start at row 2. Column 0 is kept for the team names.
    auto* cameras = new QGridLayout;
    auto* teams = new QGridLayout;
    auto* global = new QVBoxLayout;
    const char* groups[] = {"Positions", "Colors", "Tyre", "Slot"};
    // Each group heading spans the column headings below it: Positions covers columns 1 to 3
    // (T-Cams to St. Wheels), Colors 4 and 5, Tyre 6 and Slot 7.
    const int groupColumn[] = {1, 4, 6, 7}, groupSpan[] = {3, 2, 1, 1};
    for (int g = 0; g < 4; ++g)
        teams->addWidget(centred(groups[g]), 0, groupColumn[g], 1, groupSpan[g]);
    const char* columns[] = {"T-Cams", "Helmets", "St. Wheels", "Arms", "Rims", "Type", "Name"};
    for (int c = 0; c < kTeamColumnCount; ++c)
        teams->addWidget(centred(columns[c]), 1, c + 1);
    // The per-row "All" boxes sit one column past the last value column.
    teams->addWidget(centred("All"), 1, kTeamColumnCount + 1);
    for (int r = 0; r < kTeamCount; ++r) {
        m_labels[static_cast<std::size_t>(r)] = new QLabel;
        m_labels[static_cast<std::size_t>(r)]->setObjectName(QStringLiteral("Label%1").arg(r + 1));
        teams->addWidget(m_labels[static_cast<std::size_t>(r)], r + 2, 0);
    }

    int cameraBox = 0;
    for (const SaveBoxInfo& info : saveSelectionBoxes()) {
        using Kind = SaveBoxInfo::Kind;
        switch (info.kind) {
        case Kind::Camera:
        case Kind::CameraAll:
            // Camera boxes fill rows of seven in the order saveSelectionBoxes lists them, so box
            // index 9 lands at row 1, column 2.
            cameras->addWidget(makeBox(info, true), cameraBox / 7, cameraBox % 7);
            ++cameraBox;
            break;
        case Kind::Team:
            // Team boxes have no caption, because the column heading names them. They are shifted
            // down by the two heading rows and right by the name column.
            teams->addWidget(makeBox(info, false), info.row + 2, info.column + 1, Qt::AlignCenter);
            break;
        case Kind::RowAll:
            teams->addWidget(makeBox(info, false), info.row + 2, kTeamColumnCount + 1,
                             Qt::AlignCenter);
            break;
        case Kind::Global:
            global->addWidget(makeBox(info, true));
            break;
        }
    }

    auto* cameraGroup = new QGroupBox(QStringLiteral("Cameras"));
    cameraGroup->setLayout(cameras);
    auto* teamGroup = new QGroupBox(QStringLiteral("Teams Datas"));
    teamGroup->setLayout(teams);
    auto* globalGroup = new QGroupBox(QStringLiteral("Global Datas (Misc. Positions)"));
    globalGroup->setLayout(global);

    m_toggle = new QPushButton;
    m_toggle->setObjectName(QStringLiteral("LMDButton2"));
    m_toggle->setAccessibleName(QStringLiteral("Select or unselect everything"));
    // Not auto-default, so it does not become the button Enter presses when it has focus.
    m_toggle->setAutoDefault(false);
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        m_selection.toggle();
        showTicks();
    });
    m_save = new QPushButton(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("LMDButton1"));
    m_save->setAccessibleName(QStringLiteral("Save the team file"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Hidden first, so onSave runs with the dialog already closed.
        hide();
        if (onSave)
            onSave();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_toggle);
    buttons->addStretch(1);
    buttons->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cameraGroup);
    layout->addWidget(teamGroup);
    layout->addWidget(globalGroup);
    layout->addLayout(buttons);
    // Sets the first ticks and the toggle's caption, which stays empty until this call.
    showTicks();
}

QCheckBox* SaveSelectionDialog::makeBox(const SaveBoxInfo& info, bool withCaption) {
    auto* b = new QCheckBox(withCaption ? QString::fromStdString(info.caption) : QString());
    const QString name = QString::fromStdString(info.name);
    b->setObjectName(name);
    b->setAccessibleName(QString::fromStdString(info.label));
    b->setToolTip(QString::fromStdString(info.label) + " [" + name + ']');
    // The box's rule runs in the selection; every box then shows its result,
    // so the "All" boxes follow without rules of their own here.
    connect(b, &QCheckBox::clicked, this, [this, name](bool on) {
        m_selection.click(name.toStdString(), on);
        showTicks();
    });
    // Keyed by object name, the same key that showTicks passes back to the selection to ask each
    // box's state.
    m_boxes.insert(name, b);
    return b;
}

void SaveSelectionDialog::showTicks() {
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        // Signals are blocked while a box is set from the selection, so showing the state does not
        // report a change of it.
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(m_selection.checked(it.key().toStdString()));
    }
    m_toggle->setText(QString::fromStdString(m_selection.toggleCaption()));
}

void SaveSelectionDialog::refresh(const std::array<std::string, kTeamCount>& teamLabels) {
    for (std::size_t r = 0; r < teamLabels.size(); ++r)
        m_labels[r]->setText(fieldToQt(teamLabels[r]));
    showTicks();
}

} // namespace pitwright
