// The editor's main window: the pages of fields, the command panel with the
// quick-camera bar and the status panel, the preview panel and the menu. It
// shows the form and forwards what the user does; the form holds the rules.
#pragma once

#include "editor/form.h"
#include "field_widgets.h"

#include <QMainWindow>

#include <vector>

class QAction;
class QFrame;
class QTabWidget;

namespace pitwright {

class CamerasPage;
class CommandPanel;
class CreditsDialog;
class DriversPage;
class FieldPage;
class MissingTexturesDialog;
class ReviewChangesDialog;

// The preview panel's size for a window of the given size (at scale 1: the
// page control 340 wide leaves 354 pixels), kept at 4:3 and within the
// height the window leaves.
QSize previewPanelSize(int windowWidth, int windowHeight, int pageWidth);

class MainWindow : public QMainWindow, public FormObserver {
public:
    MainWindow(Form& form, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // FormObserver
    void fieldChanged(const std::string& name) override;
    void stateChanged() override;
    void redrawWanted() override;
    void missingTexturesWanted() override;

    // Import All from the button or the menu: asks first when edits would be
    // lost (not at start-up, where there are none). Returns false when the
    // program must end (no game).
    bool importAll(bool askFirst = true);
    // With ReviewBeforeApply on, the list of changes is shown first and Apply
    // All runs only when the user confirms it.
    void applyAll();
    // Shows a field on its page, as a click on it would.
    void showField(const std::string& name);
    void changeGamePath();
    // "Restore Original Files": puts back the kept originals after the user
    // confirms, then imports the game again so the fields show them.
    void restoreOriginalFiles();
    // The status panel: the last message of an operation.
    void showStatus(const std::string& text);

    FieldWidgets& fields() { return *m_fields; }
    QWidget* previewPanel() const { return m_previewPanel; }
    QWidget* glView() const { return m_glView; }
    MissingTexturesDialog& missingTextures() { return *m_missing; }
    CreditsDialog& credits() { return *m_credits; }
    ReviewChangesDialog& review() { return *m_review; }
    // Set when an Import All found no game: the program ends.
    bool abandoned() const { return m_abandoned; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void guard(const std::function<void()>& action);
    void buildMenu();
    // The pages' captions and button texts, and the quick-camera buttons.
    void showHighlights();
    void applyGeometry();
    void fitTabs();

    Form& m_form;
    UserDialogs& m_dialogs;
    FieldWidgets* m_fields;
    QTabWidget* m_pages = nullptr;
    QWidget* m_rightColumn = nullptr;
    CommandPanel* m_commandPanel = nullptr;
    QFrame* m_previewPanel = nullptr;
    QWidget* m_glView = nullptr;
    std::vector<FieldPage*> m_pageList; // in the page control's order
    CamerasPage* m_camerasPage = nullptr;
    DriversPage* m_driversPage = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    CreditsDialog* m_credits = nullptr;
    MissingTexturesDialog* m_missing = nullptr;
    ReviewChangesDialog* m_review = nullptr;
    int m_pageWidth = 340;
    bool m_redrawPending = false;
    bool m_abandoned = false;
};

} // namespace pitwright
