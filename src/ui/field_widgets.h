// The widgets that show the form's fields: each one named by its field,
// with a person's accessible name and the field's tooltip, kept in step with
// the form both ways. What the user does is forwarded to the form; no rule
// lives here.
#pragma once

#include "editor/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace pitwright {

// The window's font: the theme's face at 8 points, a little smaller where the
// face's digits are wider than the layout was drawn for, so that a field
// sized for "-0000" at scale 1 still holds it.
QFont layoutFont(const QFont& themeFont);

// The height of one row of fields (edits, captions, swatches, up-downs) in
// the given font: compact as the layout wants, with room for the text.
int rowHeight(const QFont& font);

// A push button named as the window names it, in the given font, as wide as
// its caption needs and as high as a row of fields and a little more.
QPushButton* makeButton(const char* name, const char* caption, const char* accessibleName,
                        const QFont& font);

// An up-down: the arrows only; the caption beside it shows the value.
class UpDownBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QString textFromValue(int) const override { return {}; }
    int valueFromText(const QString&) const override { return value(); }
    QValidator::State validate(QString& text, int&) const override {
        return text.isEmpty() ? QValidator::Acceptable : QValidator::Invalid;
    }
};

// A colour swatch; a click selects its team, a double click (or Space)
// edits the colour.
class Swatch : public QFrame {
public:
    explicit Swatch(QWidget* parent = nullptr);
    std::function<void()> onClick, onEdit;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A caption that may be clicked (row captions, team captions).
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class FieldWidgets : public QObject {
public:
    using Guard = std::function<void(const std::function<void()>&)>;
    // Widths are measured in the given font, the one the window shows.
    FieldWidgets(Form& form, Guard guard, const QFont& font, QObject* parent = nullptr);

    QLineEdit* edit(const std::string& name, int widthAtScale1 = 0);
    CaptionLabel* caption(const std::string& name, bool clickable = false);
    Swatch* swatch(const std::string& name);
    UpDownBox* upDown(const std::string& name, int minimum, int maximum);
    QComboBox* list(const std::string& name);
    QCheckBox* check(const std::string& name);

    QWidget* widget(const std::string& name) const;
    const QHash<QString, QWidget*>& all() const { return m_widgets; }

    // Shows the form's state of one field, or of every field.
    void refresh(const std::string& name);
    void refreshAll();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* w, const std::string& name);
    void refreshWidget(QWidget* w, const FieldState& state, const std::string& name);
    void commitText(QLineEdit* edit, const std::string& name);

    Form& m_form;
    Guard m_guard;
    QFont m_font;
    QHash<QString, QWidget*> m_widgets;
    // The field under a pressed mouse button and where the press was.
    QString m_pressed;
    bool m_dragging = false;
    QPoint m_pressAt;
};

} // namespace pitwright
