// What the pages of the page control have in common: each is a scrolling
// column of groups built from the window's field widgets, in the window's
// font, binding its own buttons to the form; and the small layout pieces
// they are built from.
#pragma once

#include "editor/form.h"
#include "field_widgets.h"

#include <QScrollArea>

#include <functional>
#include <initializer_list>
#include <string>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QPushButton;

namespace pitwright {

// What every page is built from.
struct PageContext {
    Form& form;
    FieldWidgets& fields;
    // Runs an action, reporting a failed rule as the window does.
    std::function<void(const std::function<void()>&)> guard;
    QFont font; // the window's font: sizes are measured in it
};

// A page: its groups one below the other, scrolling where the screen's scale
// makes them taller than the window.
class FieldPage : public QScrollArea {
public:
    FieldPage(const PageContext& context, const char* objectName);

    // Shows what the form's state says beyond the fields: button captions,
    // and the previewed team's captions highlighted.
    virtual void showState();
    // The part whose width the page control must give room to.
    virtual QWidget* measuredPart() const { return widget(); }

protected:
    QPushButton* button(const char* name, const char* caption, const char* accessibleName) const;
    // A default button: runs the form's default of that name.
    QPushButton* defaultButton(const char* name, const char* caption, const char* accessibleName);
    void guard(const std::function<void()>& action) const { m_guard(action); }
    // The page's team captions are the panels from firstPanel on, one a team.
    void setTeamCaptions(int firstPanel) { m_teamCaptions = firstPanel; }
    // A caption panel in the button colour when current, else the mid colour.
    void highlightCaption(int panel, bool current) const;

    Form& m_form;
    FieldWidgets* m_fields;
    QFont m_font;

private:
    std::function<void(const std::function<void()>&)> m_guard;
    int m_teamCaptions = -1; // none
};

// Layout pieces of the pages.
std::string num(const char* prefix, int n);
QLabel* header(const QString& text);
QGroupBox* group(const char* title, QLayout* inner);
QGridLayout* grid();
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true);
// A list that takes the room its row leaves, so long names show whole.
QWidget* widening(QWidget* list);
QWidget* column(std::initializer_list<QWidget*> widgets);

// Rows of the camera grid: caption panel, row caption, base field number
// (0: the chase cameras).
struct CameraRow {
    int panel;
    const char* caption;
    int base;
};
inline constexpr CameraRow kCameraRows[] = {
    {25, "Cockpit", 105},     {14, "T-Cam", 106},      {15, "Camera 1", 2},  {16, "Camera 2", 3},
    {17, "Camera 3", 4},      {18, "Camera 4", 5},     {19, "Camera 5", 6},  {20, "Camera 6", 7},
    {21, "Camera 7", 8},      {22, "Camera 8", 9},     {23, "Camera 9", 10}, {24, "Camera 10", 1},
    {32, "Chase Cameras", 0}, {67, "Virtual Cam", 104}};

} // namespace pitwright
