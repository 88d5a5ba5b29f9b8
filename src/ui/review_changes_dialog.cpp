/*
 * Lists what Apply All would write: one bold group row per file, with a row per change under it
 * showing the value before and after. It is used in two ways. openList shows it non-modal with a
 * Close button, and followEdits then keeps it current as the form changes. confirmApply runs it
 * modally with Apply All and Cancel and returns whether to go on. Its checkbox reads and writes
 * the review-before-apply setting in the editor's settings, and double-clicking a change passes
 * its field to onShowField.
 */
#include "review_changes_dialog.h"

#include "text_boundary.h"

#include "app/user_dialogs.h"
#include "editor/form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pitwright {

namespace {

// Rows that are no value a person set say what they are.
QString rowLabel(const ChangeRow& row) {
    QString label = fieldToQt(row.label);
    // A row of any kind other than Value reads "label (name)", using changeKindName's name; plain
    // value rows show the label alone.
    if (row.kind != ChangeKind::Value)
        label += QStringLiteral(" (") + QString::fromLatin1(changeKindName(row.kind)) + ')';
    return label;
}

QPushButton* dialogButton(const char* name, const QString& caption, const QString& accessible) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(accessible);
    // Without auto-default, a focused button does not take Enter; showChanges sets the default
    // button explicitly.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ReviewChangesDialog::ReviewChangesDialog(Form& form, QWidget* parent)
    : QDialog(parent), m_form(form), m_settings(form.editor().settings) {
    setObjectName(QStringLiteral("ReviewChangesDialog"));
    setWindowTitle(QStringLiteral("Review Changes"));
    setAccessibleName(windowTitle());

    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("ReviewSummary"));
    m_summary->setWordWrap(true);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("ReviewChangesList"));
    m_list->setAccessibleName(QStringLiteral("Changes, grouped by file"));
    m_list->setHeaderLabels(
        {QStringLiteral("Value"), QStringLiteral("Before"), QStringLiteral("After")});
    m_list->setColumnWidth(0, 220);
    m_list->setColumnWidth(1, 110);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const std::string field = item->data(0, Qt::UserRole).toString().toStdString();
        // Group rows carry no field in UserRole, so double-clicking a file row gives an empty name
        // and does nothing; nothing happens either while onShowField is unset.
        if (!field.empty() && onShowField)
            onShowField(field);
    });

    m_reviewBox = new QCheckBox(QStringLiteral("Review the changes before Apply All"));
    m_reviewBox->setObjectName(QStringLiteral("ReviewBeforeApply"));
    m_reviewBox->setAccessibleName(m_reviewBox->text());
    // Clicked, not toggled: filling the list sets the box without a write.
    connect(m_reviewBox, &QCheckBox::clicked, this,
            [this](bool on) { setReviewBeforeApply(m_settings, on); });

    m_apply = dialogButton("ReviewApplyButton", QStringLiteral("Apply All"),
                           QStringLiteral("Apply All as reviewed"));
    m_cancel = dialogButton("ReviewCancelButton", QStringLiteral("Cancel"),
                            QStringLiteral("Cancel Apply All"));
    m_close = dialogButton("ReviewCloseButton", QStringLiteral("Close"),
                           QStringLiteral("Close the review"));
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reviewBox);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

void ReviewChangesDialog::showChanges(const ChangeList& changes, bool beforeApply) {
    m_list->clear();
    QTreeWidgetItem* group = nullptr;
    std::string groupFile;
    int files = 0, values = 0, normalised = 0;
    for (const ChangeRow& row : changes.rows) {
        // A new group starts whenever the file differs from the previous row's, so rows must come
        // ordered by file. A file that reappears after another gets a second group and is counted
        // again in files.
        if (!group || groupFile != row.file) {
            group = new QTreeWidgetItem(m_list, {fieldToQt(row.file)});
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            groupFile = row.file;
            ++files;
        }
        auto* item = new QTreeWidgetItem(
            group, {rowLabel(row), fieldToQt(row.before), fieldToQt(row.after)});
        item->setData(0, Qt::UserRole, QString::fromStdString(row.field));
        const QString tip = fieldToQt(describeRow(row));
        for (int c = 0; c < 3; ++c)
            item->setToolTip(c, tip);
        // Normalisation rows are counted apart, changed-outside rows are counted in neither total,
        // and every other kind counts as a value. For example, rows "A value", "A normalisation",
        // "B value" give 2 values in 2 files and 1 normalisation row.
        if (row.kind == ChangeKind::Normalisation)
            ++normalised;
        else if (row.kind != ChangeKind::ChangedOutside)
            ++values;
    }
    m_list->expandAll();
    if (changes.empty())
        m_summary->setText(QString::fromLatin1(kStatusNothingToApply));
    else
        m_summary->setText(QStringLiteral("Apply All %1 change %2 value(s) in %3 file(s).")
                               .arg(beforeApply ? QStringLiteral("will") : QStringLiteral("would"))
                               .arg(values)
                               .arg(files) +
                           (normalised
                                ? QStringLiteral(" %1 normalisation row(s): bytes written anew "
                                                 "while the value shown stays the same.")
                                      .arg(normalised)
                                : QString()));
    // The warning is appended to whichever summary was set above.
    if (!changes.changedOutside().empty())
        m_summary->setText(m_summary->text() +
                           QStringLiteral(" Some files were changed by another program since "
                                          "the import: Apply All would write over those changes."));
    // setChecked emits no clicked signal, so showing the stored setting does not write it back.
    m_reviewBox->setChecked(reviewBeforeApplyOn(m_settings));
    // Before Apply All the dialog offers Apply All and Cancel, otherwise only Close; the button
    // that goes on becomes the default for Enter.
    m_apply->setVisible(beforeApply);
    m_cancel->setVisible(beforeApply);
    m_close->setVisible(!beforeApply);
    (beforeApply ? m_apply : m_close)->setDefault(true);
}

void ReviewChangesDialog::showProblem(const std::string& message) {
    m_list->clear();
    // The buttons and the checkbox are left as the last showChanges set them.
    m_summary->setText(messageToQt(message));
}

void ReviewChangesDialog::openList(UserDialogs& dialogs) {
    ChangeList changes;
    try {
        changes = reviewChanges(m_form);
    } catch (const std::exception& e) {
        // On failure only the message appears, and the dialog is not shown.
        dialogs.showMessage(e.what(), "");
        return;
    }
    showChanges(changes, false);
    // An exec from confirmApply leaves the modal flag set; that would block the window and make
    // followEdits and refresh skip.
    setModal(false); // Apply All's question left it modal
    show();
    raise();
    activateWindow();
}

bool ReviewChangesDialog::confirmApply() {
    // With the setting off, Apply All goes on without the dialog.
    if (!reviewBeforeApplyOn(m_settings))
        return true;
    ChangeList changes;
    try {
        changes = reviewChanges(m_form);
    } catch (const std::exception&) {
        // A text that does not convert or a file that cannot be read:
        // Apply All's own checks report it.
        return true;
    }
    // With nothing to write, Apply All says so itself.
    if (changes.nothingToApply())
        return true;
    // A dialog already open from openList is hidden first, so exec shows it again as modal.
    hide();
    showChanges(changes, true);
    // Apply All accepts; Cancel, Escape or closing the window reject, and Apply All stops.
    return exec() == QDialog::Accepted;
}

void ReviewChangesDialog::followEdits() {
    // While the dialog is modal, the list being confirmed stays as shown. Several edits in one
    // event-loop turn share one pending refresh.
    if (!isVisible() || isModal() || m_refreshPending)
        return;
    m_refreshPending = true;
    // A zero timer runs once control returns to the event loop, after this turn's edits are done.
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void ReviewChangesDialog::refresh() {
    // Checked again because the dialog may have been hidden or made modal before the timer fired.
    if (!isVisible() || isModal())
        return;
    try {
        showChanges(reviewChanges(m_form), false);
    } catch (const std::exception& e) {
        // Errors appear in the summary instead of a message box, so an edit that fails to convert
        // raises no dialog.
        showProblem(e.what());
    }
}

} // namespace pitwright
