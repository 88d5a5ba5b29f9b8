// The general error handler: an exception that escapes what the user started
// is shown in a message box, and the window goes on working.
#pragma once

#include "app/user_dialogs.h"

#include <QApplication>

#include <functional>

namespace pitwright {

// Runs action; a std::exception it throws is shown through dialogs.
// Returns false when one was thrown.
bool runGuarded(UserDialogs& dialogs, const std::function<void()>& action);

// The last net, for exceptions thrown by code Qt calls outside runGuarded.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    void setDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    UserDialogs* m_dialogs = nullptr;
};

} // namespace pitwright
