/*
 * Creates one widget per named form field and keeps the two in step. adopt registers each widget
 * in m_widgets under its field name, sets its name and tooltip, and does a first refresh. What the
 * user does reaches the Form through m_guard, so a throwing form call is handled there.
 * refreshWidget shows the form's FieldState back and blocks signals while it sets values, so those
 * values are not sent again as changes. Line edits also pass through eventFilter, which screens
 * keys in numeric fields, leaves undo and redo to the window, and turns a left press, move and
 * release into a drag. m_pressed, m_pressAt and m_dragging hold that drag's state.
 */
#include "field_widgets.h"

#include "editor/form_fields.h"
#include "text_boundary.h"

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace pitwright {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A person's name for a field, and the text that names it to the command line.
QString labelOf(const std::string& name) {
    // A name findField does not know is shown as it stands.
    const FieldInfo* info = findField(name);
    return info ? qs(info->label) : qs(name);
}

QString tooltipOf(const std::string& name) {
    const FieldInfo* info = findField(name);
    return info ? qs(fieldTooltip(*info)) : qs(name);
}

bool isNumeric(const std::string& name) {
    const FieldInfo* info = findField(name);
    return info && info->numeric;
}

// The background of a field whose value does not convert; refreshWidget applies it.
const QColor kInvalidBase(255, 205, 205);

} // namespace

QFont layoutFont(const QFont& themeFont) {
    QFont f = themeFont;
    f.setPointSizeF(8);
    // The layout's widths fit digits about 0.6 em wide; a wider face is made
    // that much smaller (never below 7 points).
    const qreal em = QFontInfo(f).pixelSize();
    // Averaging four zeros evens out the rounding of a single glyph's advance.
    const qreal digit = QFontMetricsF(f).horizontalAdvance(QStringLiteral("0000")) / 4;
    if (em > 0 && digit > 0.6 * em)
        f.setPointSizeF(std::max(7.0, 8 * 0.6 * em / digit));
    return f;
}

int rowHeight(const QFont& font) {
    return QFontMetrics(font).height() + 6;
}

QSize UpDownBox::sizeHint() const {
    QSize s = QSpinBox::sizeHint();
    const int arrows = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The width is only the arrow column, because textFromValue leaves the text area empty.
    return {arrows + 2, s.height()};
}

Swatch::Swatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void Swatch::mousePressEvent(QMouseEvent* e) {
    // In a double click Qt delivers a press first, so onClick runs before onEdit.
    if (e->button() == Qt::LeftButton && onClick)
        onClick();
    QFrame::mousePressEvent(e);
}

void Swatch::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onEdit)
        onEdit();
}

void Swatch::keyPressEvent(QKeyEvent* e) {
    // Other keys go to QFrame; Space or Return with no onEdit set does too.
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) && onEdit) {
        onEdit();
        return;
    }
    QFrame::keyPressEvent(e);
}

void CaptionLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onClick)
        onClick();
    QLabel::mousePressEvent(e);
}

FieldWidgets::FieldWidgets(Form& form, Guard guard, const QFont& font, QObject* parent)
    : QObject(parent), m_form(form), m_guard(std::move(guard)), m_font(font) {}

void FieldWidgets::adopt(QWidget* w, const std::string& name) {
    w->setObjectName(qs(name));
    w->setAccessibleName(labelOf(name));
    w->setToolTip(tooltipOf(name));
    w->setAccessibleDescription(tooltipOf(name));
    m_widgets.insert(qs(name), w);
    refresh(name);
}

QLineEdit* FieldWidgets::edit(const std::string& name, int widthAtScale1) {
    auto* e = new QLineEdit;
    e->setFont(m_font);
    const QFontMetrics fm = e->fontMetrics();
    // For example, a width of 40 (at least 39) measures "-0000"; if that is 35 px wide, the field
    // becomes max(40, 43) = 43 px.
    if (widthAtScale1 > 0) {
        // The width a value needs in the font in use, at least the given one.
        const QString sample =
            widthAtScale1 >= 39 ? QStringLiteral("-0000") : QStringLiteral("-000");
        e->setFixedWidth(std::max(widthAtScale1, fm.horizontalAdvance(sample) + 8));
    } else {
        // Names: the game keeps at most 13 characters.
        e->setMinimumWidth(fm.averageCharWidth() * 7 + 8);
        e->setMaximumWidth(fm.averageCharWidth() * 10 + 8);
    }
    e->setFixedHeight(rowHeight(m_font));
    // The filter sends this edit's keys and mouse events through eventFilter.
    e->installEventFilter(this);
    // textEdited fires only for the user's typing, not for setText in refreshWidget, so a refresh
    // does not commit the text back.
    connect(e, &QLineEdit::textEdited, this, [this, e, name] { commitText(e, name); });
    adopt(e, name);
    return e;
}

CaptionLabel* FieldWidgets::caption(const std::string& name, bool clickable) {
    auto* l = new CaptionLabel;
    l->setFont(m_font);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAutoFillBackground(true);
    l->setMargin(1);
    l->setFixedHeight(rowHeight(m_font));
    // Room for the captions the rules usually give: a row caption, a team
    // name; a longer name widens its page, which then scrolls.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("Benetton")) + 8);
    if (clickable) {
        l->setCursor(Qt::PointingHandCursor);
        // name is captured by value, and the form call runs inside m_guard, so an exception
        // reaches the guard instead of Qt.
        l->onClick = [this, name] { m_guard([&] { m_form.click(name); }); };
    }
    adopt(l, name);
    return l;
}

Swatch* FieldWidgets::swatch(const std::string& name) {
    auto* s = new Swatch;
    s->setMinimumWidth(24);
    s->setFixedHeight(rowHeight(m_font) - 2);
    s->onClick = [this, name] { m_guard([&] { m_form.click(name); }); };
    s->onEdit = [this, name] { m_guard([&] { m_form.doubleClick(name); }); };
    adopt(s, name);
    return s;
}

UpDownBox* FieldWidgets::upDown(const std::string& name, int minimum, int maximum) {
    auto* u = new UpDownBox;
    u->setRange(minimum, maximum);
    u->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    u->setFrame(false);
    u->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    u->setFixedHeight(rowHeight(m_font));
    // valueChanged also fires on setValue, which is why refreshWidget blocks the box's signals
    // before setting the value.
    connect(u, &QSpinBox::valueChanged, this,
            [this, name](int v) { m_guard([&] { m_form.setPosition(name, v); }); });
    adopt(u, name);
    return u;
}

QComboBox* FieldWidgets::list(const std::string& name) {
    auto* c = new QComboBox;
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(5);
    c->setFixedHeight(rowHeight(m_font) + 1);
    // activated fires only on the user's choice, not on setCurrentIndex.
    connect(c, &QComboBox::activated, this,
            [this, name](int i) { m_guard([&] { m_form.choose(name, i); }); });
    adopt(c, name);
    return c;
}

QCheckBox* FieldWidgets::check(const std::string& name) {
    auto* c = new QCheckBox(labelOf(name));
    connect(c, &QCheckBox::clicked, this,
            [this, name](bool on) { m_guard([&] { m_form.setPosition(name, on ? 1 : 0); }); });
    adopt(c, name);
    return c;
}

QWidget* FieldWidgets::widget(const std::string& name) const {
    return m_widgets.value(qs(name), nullptr);
}

void FieldWidgets::refresh(const std::string& name) {
    QWidget* w = widget(name);
    // Nothing happens for a name with no widget or one the form does not have.
    if (!w || !m_form.hasField(name))
        return;
    refreshWidget(w, m_form.field(name), name);
}

void FieldWidgets::refreshAll() {
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        const std::string name = it.key().toStdString();
        // Widgets whose names the form no longer has are left as they are.
        if (m_form.hasField(name))
            refreshWidget(it.value(), m_form.field(name), name);
    }
}

void FieldWidgets::refreshWidget(QWidget* w, const FieldState& state, const std::string& name) {
    const QString text = fieldToQt(state.text);
    w->setEnabled(state.enabled);

    // Marks: a changed value in red, a value that does not convert on a red
    // ground with the reason in its tooltip.
    QPalette p = QApplication::palette(w);
    QString tip = tooltipOf(name);
    if (state.mark == FieldMark::Changed)
        p.setColor(QPalette::Text, Qt::red);
    if (state.mark == FieldMark::Invalid) {
        p.setColor(QPalette::Base, kInvalidBase);
        // The reason comes first, above the field's usual tooltip.
        tip = messageToQt(state.why) + '\n' + tip;
    }

    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Setting only a different text keeps the cursor in place when the form echoes back the
        // text just typed.
        if (e->text() != text) {
            e->setText(text);
            e->setCursorPosition(0); // a long text shows its beginning
        }
    } else if (dynamic_cast<Swatch*>(w)) {
        // Only the low 24 bits are used, read as 0xRRGGBB.
        p.setColor(QPalette::Window, QColor::fromRgb(state.colour & 0xFFFFFFu));
    } else if (auto* u = qobject_cast<QSpinBox*>(w)) {
        QSignalBlocker block(u);
        u->setValue(state.position);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker block(c);
        QStringList items;
        for (const std::string& item : state.items)
            items << fieldToQt(item);
        QStringList shown;
        for (int i = 0; i < c->count(); ++i)
            shown << c->itemText(i);
        // The list is rebuilt only when its items differ.
        if (shown != items) {
            c->clear();
            c->addItems(items);
        }
        // An index at or past the end of the list shows no selection.
        c->setCurrentIndex(state.index < c->count() ? state.index : -1);
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
        QSignalBlocker block(b);
        b->setChecked(state.position != 0);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text() != text)
            l->setText(text);
    }
    // Captions keep the highlight colour the window gives them.
    if (!qobject_cast<QLabel*>(w))
        w->setPalette(p);
    if (w->toolTip() != tip) {
        w->setToolTip(tip);
        w->setAccessibleDescription(tip);
    }
}

void FieldWidgets::commitText(QLineEdit* edit, const std::string& name) {
    auto bytes = fieldFromQt(edit->text());
    // An empty result means some character cannot be held; the refresh puts the form's text back.
    if (!bytes) {
        // A character the game's files cannot hold: refused like a filtered key.
        QApplication::beep();
        refresh(name);
        return;
    }
    m_guard([&] { m_form.setText(name, *bytes); });
}

bool FieldWidgets::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    const std::string name = edit->objectName().toStdString();
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Undo and redo are the window's (the form's history), not the field's.
        auto* k = static_cast<QKeyEvent*>(event);
        // Filtering the override away keeps the edit from claiming these keys, so the window's
        // shortcut handles them.
        return k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo);
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Keys without text, such as arrows, combinations with Control, Alt or Meta, and
        // non-printing characters pass through. Only typed characters in numeric fields are
        // screened.
        if (!isNumeric(name) || k->text().isEmpty())
            return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QChar c = k->text().front();
        if (!c.isPrint())
            return false;
        if (numericKeyAccepted(c.unicode()))
            return false;
        // A refused character beeps and is consumed, so it never reaches the edit.
        QApplication::beep();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton)
            return false;
        // The field takes the press as any editor field does (focus, cursor);
        // the form learns of it first so a drag can start from its value.
        m_pressed = edit->objectName();
        m_pressAt = QCursor::pos();
        m_dragging = false;
        // press tells whether a drag may start; if it throws, m_dragging stays false.
        m_guard([&] { m_dragging = m_form.press(name); });
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_dragging || m_pressed != edit->objectName())
            return false;
        // The offset is the total distance from the press in screen coordinates, not the step
        // since the last move.
        const QPoint d = QCursor::pos() - m_pressAt;
        m_guard([&] { m_form.dragMove(d.x(), d.y()); });
        return true; // a drag, not a text selection
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton || m_pressed != edit->objectName())
            return false;
        // The drag state is cleared before the form is called, so an exception leaves no drag
        // pending.
        const bool wasDragging = m_dragging;
        m_pressed.clear();
        m_dragging = false;
        m_guard([&] {
            if (wasDragging)
                m_form.dragEnd();
            // A release inside the edit also counts as a click, even after a drag.
            if (edit->rect().contains(m->position().toPoint()))
                m_form.click(name);
        });
        return false;
    }
    default:
        return false;
    }
}

QPushButton* makeButton(const char* name, const char* caption, const char* accessibleName,
                        const QFont& font) {
    auto* b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromLatin1(accessibleName));
    // For example, the tooltip reads "Import All [ImportButton]".
    const QString tip = QString::fromLatin1(accessibleName) + " [" + b->objectName() + ']';
    b->setToolTip(tip);
    b->setAccessibleDescription(tip);
    // Without auto-default, pressing Return in a field does not press this button.
    b->setAutoDefault(false);
    b->setFont(font);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 18);
    b->setFixedHeight(rowHeight(font) + 2);
    return b;
}

} // namespace pitwright
