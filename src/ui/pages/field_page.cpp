/*
 * Implements the shared base of the pages: a borderless, resizable scroll area around the page's
 * content, plus free helpers that make the labels and layouts the pages share. The base keeps the
 * form, the field widgets, the font and the guard from the context. showState highlights team
 * captions only on pages that called setTeamCaptions.
 */
#include "pages/field_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pitwright {

// The form and field widgets are held by reference and pointer, so they must outlive the page; the
// font and guard are copied.
FieldPage::FieldPage(const PageContext& context, const char* objectName)
    : m_form(context.form), m_fields(&context.fields), m_font(context.font),
      m_guard(context.guard) {
    setObjectName(QString::fromLatin1(objectName));
    setFrameShape(QFrame::NoFrame);
    // A resizable widget grows with the area, so scroll bars appear only when the content is
    // larger than the page.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QPushButton* FieldPage::button(const char* name, const char* caption,
                               const char* accessibleName) const {
    return makeButton(name, caption, accessibleName, m_font);
}

QPushButton* FieldPage::defaultButton(const char* name, const char* caption,
                                      const char* accessibleName) {
    QPushButton* b = button(name, caption, accessibleName);
    // The name is copied into a string the connection owns, so a click never reads the caller's
    // pointer.
    const std::string n = name;
    connect(b, &QPushButton::clicked, this, [this, n] { guard([&] { m_form.defaultButton(n); }); });
    return b;
}

void FieldPage::showState() {
    // The value -1 marks a page without team captions.
    if (m_teamCaptions < 0)
        return;
    const Highlights& h = m_form.highlights();
    for (int t = 0; t < kTeamCount; ++t)
        highlightCaption(m_teamCaptions + t, h.teams[static_cast<std::size_t>(t)]);
}

void FieldPage::highlightCaption(int panel, bool current) const {
    // A panel missing from the field widgets is skipped. The chosen colour goes in the Window role
    // of the widget's own palette.
    QWidget* w = m_fields->widget(num("Panel", panel));
    if (!w)
        return;
    QPalette p = QApplication::palette(w);
    p.setColor(QPalette::Window, current ? p.color(QPalette::Button) : p.color(QPalette::Mid));
    w->setPalette(p);
}

std::string num(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

QLabel* header(const QString& text) {
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QGroupBox* group(const char* title, QLayout* inner) {
    auto* g = new QGroupBox(QString::fromLatin1(title));
    if (!qobject_cast<QGridLayout*>(inner)) // grids bring their own
        inner->setContentsMargins(4, 3, 4, 3);
    g->setLayout(inner);
    return g;
}

QGridLayout* grid() {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    g->setContentsMargins(2, 1, 2, 1);
    return g;
}

// With stretchAtEnd set the widgets pack to the left; rows of widening lists pass false so the
// lists can take the spare width.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd) {
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(4);
    for (QWidget* w : widgets)
        r->addWidget(w);
    if (stretchAtEnd)
        r->addStretch(1);
    return r;
}

QWidget* widening(QWidget* list) {
    list->setSizePolicy(QSizePolicy::Expanding, list->sizePolicy().verticalPolicy());
    return list;
}

// The trailing stretch keeps the groups at the top when the page is taller than its content.
QWidget* column(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(1, 0, 1, 0);
    l->setSpacing(2);
    for (QWidget* child : widgets)
        l->addWidget(child);
    l->addStretch(1);
    return w;
}

} // namespace pitwright
