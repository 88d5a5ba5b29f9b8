// The save selection dialog: which cameras, team values and global positions
// a team file carries. It shows the editor's SaveSelection as check boxes,
// runs their rules through it, and its "Save" writes the file.
#pragma once

#include "model/save_masks.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pitwright {

class SaveSelectionDialog : public QDialog {
public:
    SaveSelectionDialog(SaveSelection& selection, QWidget* parent = nullptr);

    // Shows every box as the selection holds it, and the team rows' names.
    void refresh(const std::array<std::string, kTeamCount>& teamLabels);
    QCheckBox* box(const QString& name) const { return m_boxes.value(name); }
    QPushButton* toggleButton() const { return m_toggle; }
    QPushButton* saveButton() const { return m_save; }

    // Runs after "Save" has closed the dialog.
    std::function<void()> onSave;

private:
    QCheckBox* makeBox(const SaveBoxInfo& info, bool withCaption);
    void showTicks();

    SaveSelection& m_selection;
    QHash<QString, QCheckBox*> m_boxes;
    std::array<QLabel*, kTeamCount> m_labels{};
    QPushButton* m_toggle = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace pitwright
