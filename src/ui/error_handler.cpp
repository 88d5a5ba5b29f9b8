/*
 * Shows a std::exception's message through UserDialogs at two levels: around one action, and
 * around every event Qt delivers.
 */
#include "error_handler.h"

#include <exception>

namespace pitwright {

bool runGuarded(UserDialogs& dialogs, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        dialogs.showMessage(e.what());
    }
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // Before setDialogs, the exception is swallowed without a message.
        if (m_dialogs)
            m_dialogs->showMessage(e.what());
    }
    return false;
}

} // namespace pitwright
