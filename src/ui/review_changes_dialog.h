// Edit > "Review Changes...": the list of what Apply All would write, one row
// per value grouped by file (label, before, after). Before Apply All it asks
// with "Apply All" and "Cancel"; a box turns that question off.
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

class ReviewChangesDialog : public QDialog {
public:
    ReviewChangesDialog(SettingsStore& settings, QWidget* parent = nullptr);

    // Fills the list; beforeApply shows "Apply All" and "Cancel", else "Close".
    void showChanges(const ChangeList& list, bool beforeApply);
    // In place of the list: why there is none (a text that does not convert).
    void showProblem(const std::string& message);

    // A double click on a row that names a field shows that field.
    std::function<void(const std::string& field)> onShowField;

    QTreeWidget* list() const { return m_list; }

private:
    SettingsStore& m_settings;
    QLabel* m_summary;
    QTreeWidget* m_list;
    QCheckBox* m_reviewBox;
    QPushButton* m_apply;
    QPushButton* m_cancel;
    QPushButton* m_close;
};

} // namespace pitwright
