// Edit > "Review Changes...": the list of what Apply All would write, one row
// per value grouped by file (label, before, after), made from the form's edits
// and following them while it is open. Before Apply All it asks with "Apply
// All" and "Cancel"; a box turns that question off.
#pragma once

#include "app/settings_store.h"
#include "editor/change_review.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace pitwright {

class Form;
class UserDialogs;

class ReviewChangesDialog : public QDialog {
public:
    ReviewChangesDialog(Form& form, QWidget* parent = nullptr);

    // The list on its own, writing nothing; what keeps it from being made
    // (a text that does not convert, a file Apply All would refuse) is said.
    void openList(UserDialogs& dialogs);
    // Before Apply All: with ReviewBeforeApply on and something to write, the
    // list with "Apply All" and "Cancel". False when the user cancels.
    bool confirmApply();
    // An open list is made again after the form changes, once an event-loop
    // turn however many changes come in it.
    void followEdits();

    // Fills the list; beforeApply shows "Apply All" and "Cancel", else "Close".
    void showChanges(const ChangeList& list, bool beforeApply);
    // In place of the list: why there is none (a text that does not convert).
    void showProblem(const std::string& message);

    // A double click on a row that names a field shows that field.
    std::function<void(const std::string& field)> onShowField;

    QTreeWidget* list() const { return m_list; }

private:
    void refresh();

    Form& m_form;
    SettingsStore& m_settings;
    bool m_refreshPending = false;
    QLabel* m_summary;
    QTreeWidget* m_list;
    QCheckBox* m_reviewBox;
    QPushButton* m_apply;
    QPushButton* m_cancel;
    QPushButton* m_close;
};

} // namespace pitwright
