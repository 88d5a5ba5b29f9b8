// The operations of the Drivers, Carshapes and Images pages and of the File
// and Options menus, bound to the window's widgets: buttons and menu entries
// call the form's page commands, the calculator list and the team pictures
// follow the form, and files dropped onto the window load as their menu
// entries would.
#pragma once

#include "editor/form.h"

#include <QObject>
#include <QString>

class QLabel;
class QTreeWidget;

namespace pitwright {

class MainWindow;
class SaveSelectionDialog;

class PageOperations : public QObject, public FormObserver {
public:
    PageOperations(MainWindow& window, Form& form, UserDialogs& dialogs);
    ~PageOperations() override;

    // FormObserver
    // Names, abilities and powers feed the calculator, the pictures'
    // captions and the save selection's rows; one refresh serves them all.
    void fieldChanged(const std::string&) override { scheduleRefresh(); }
    void stateChanged() override { scheduleRefresh(); }
    void redrawWanted() override { scheduleRefresh(); }

    SaveSelectionDialog& saveSelection() { return *m_save; }
    // The calculator list as text, as "Copy" puts it on the clipboard.
    QString calculatorText() const;
    void copyCalculator() const;
    // Loads a file as if it had been dropped onto the window.
    void dropFile(const QString& path);
    // Shows the calculator list and the previewed team's pictures now.
    void refreshNow();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void guard(const std::function<void()>& action);
    void bindButton(const char* name, const std::function<void()>& action);
    void bindAction(const char* name, const std::function<void()>& action);
    void scheduleRefresh();
    void showCalculator();
    void showPictures(bool force);
    void openSaveSelection();

    MainWindow& m_window;
    Form& m_form;
    UserDialogs& m_dialogs;
    SaveSelectionDialog* m_save = nullptr;
    QTreeWidget* m_perfList = nullptr;
    QLabel* m_firstDriver = nullptr;
    QLabel* m_secondDriver = nullptr;
    QLabel* m_gridCar = nullptr;
    QLabel* m_firstCaption = nullptr;
    QLabel* m_secondCaption = nullptr;
    std::string m_picturesShown; // what the pictures were last read for
    bool m_refreshPending = false;
};

} // namespace pitwright
