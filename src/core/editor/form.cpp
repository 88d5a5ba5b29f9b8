#include "editor/form.h"

namespace pitwright {

std::string notWholeNumberMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur entière correcte";
}

std::string notDecimalMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

struct Form::Impl {
    std::vector<FieldState> fields;
    std::vector<FormObserver*> observers;
};

Form::Form(Editor& editor) : m_editor(editor), m_impl(std::make_unique<Impl>()) {
    m_impl->fields.resize(formFields().size());
}
Form::~Form() = default;

void Form::addObserver(FormObserver* observer) {
    m_impl->observers.push_back(observer);
}
void Form::removeObserver(FormObserver* observer) {
    std::erase(m_impl->observers, observer);
}

const FieldState& Form::field(const std::string& name) const {
    const FieldInfo* info = findField(name);
    if (!info)
        throw std::out_of_range("no field " + name);
    return m_impl->fields.at(static_cast<std::size_t>(info - formFields().data()));
}
bool Form::hasField(const std::string& name) const {
    return findField(name) != nullptr;
}

void Form::setText(const std::string&, const std::string&) {}
bool Form::press(const std::string&) {
    return false;
}
void Form::click(const std::string&) {}
void Form::doubleClick(const std::string&) {}
void Form::setPosition(const std::string&, int) {}
void Form::choose(const std::string&, int) {}
std::string Form::switchCaption() const {
    return m_preview.chaseSide == ChaseSide::Front ? "Front Cam" : "Rear Cam";
}
std::string Form::perfsButtonCaption() const {
    return m_calculatorShown ? "Hide Performance Calculator <<" : "Show Performance Calculator >>";
}
ImportResult Form::importAll() {
    return Import(m_editor);
}
bool Form::applyAll() {
    return false;
}
void Form::defaultButton(const std::string&) {}
void Form::defaultAll() {}
void Form::quickCamera(int) {}
void Form::switchClick() {}
void Form::perfsButtonClick() {}
void Form::pageChanged(int) {}
void Form::carRefresh(int) {}
void Form::pictureDrawn() {}
bool Form::bulk(const std::string&, const std::function<void()>&) {
    return false;
}
void Form::dragMove(int, int) {}
void Form::dragEnd() {}
bool Form::viewPress(int, int) {
    return false;
}
void Form::viewMove(int, int) {}
void Form::viewRelease() {}
bool Form::canUndo() const {
    return false;
}
bool Form::canRedo() const {
    return false;
}
void Form::undo() {}
void Form::redo() {}
bool Form::hasUnappliedEdits() const {
    return false;
}
void Form::fill() {}
void Form::collect() {}

} // namespace pitwright
