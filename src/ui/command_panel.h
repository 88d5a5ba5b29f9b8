// The command panel above the preview: "Import All", "Apply All", the status
// panel and the quick-camera bar.
#pragma once

#include "field_widgets.h"

#include <QFrame>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QToolButton;

namespace pitwright {

class CommandPanel : public QFrame {
public:
    struct Actions {
        std::function<void()> importAll, applyAll;
        std::function<void(int button)> quickCamera;
    };
    CommandPanel(const QFont& font, Actions actions, QWidget* parent = nullptr);

    // The last message of an operation.
    void showStatus(const std::string& text);
    // Shows button `current` of the quick-camera bar as the current one.
    void showQuickCamera(int current);

private:
    QLabel* m_status = nullptr;
    std::array<QToolButton*, 15> m_quick{};
};

} // namespace pitwright
