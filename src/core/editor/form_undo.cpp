// Undo and redo: the form keeps the editor's data and the field texts after
// every step, so a step is taken back by putting the state before it back.
#include "editor/form_impl.h"

namespace pitwright {

namespace {
// Older steps are dropped beyond this many, so a long session stays small.
constexpr std::size_t kMaxSteps = 200;
} // namespace

Form::Impl::Snapshot Form::Impl::snapshot(const std::string& name) const {
    return {name, e.set, e.slots, e.images, e.drivers, e.perfList, fields};
}

void Form::Impl::clearHistory(bool appliedNow) {
    history.clear();
    history.push_back(snapshot(""));
    current = 0;
    applied = appliedNow ? std::optional<std::size_t>(0) : std::nullopt;
    mergeKey.clear();
}

void Form::Impl::commit(const std::string& name, const std::string& key) {
    const bool merge = !key.empty() && key == mergeKey && current + 1 == history.size() &&
                       current > 0 && applied != current;
    if (merge) {
        history[current] = snapshot(history[current].name);
        return;
    }
    mergeKey = key;
    // A step that changed nothing is no step.
    if (key.empty() && fields == history[current].fields &&
        e.images.pending == history[current].images.pending)
        return;
    if (!key.empty() && fields == history[current].fields)
        return;
    history.resize(current + 1);
    if (applied && *applied > current)
        applied.reset();
    history.push_back(snapshot(name));
    current = history.size() - 1;
    if (history.size() > kMaxSteps) {
        history.erase(history.begin());
        --current;
        if (applied)
            applied = *applied == 0 ? std::nullopt : std::optional<std::size_t>(*applied - 1);
    }
    stateChanged();
}

void Form::Impl::restore(const Snapshot& s) {
    e.set = s.set;
    e.slots = s.slots;
    e.images.names = s.images.names;
    e.images.pending = s.images.pending;
    e.drivers = s.drivers;
    e.perfList = s.perfList;
    for (std::size_t i = 0; i < fields.size(); ++i)
        setField(i, s.fields[i]);
    mergeKey.clear();
    previewFromFields();
    carRefresh(f.m_preview.previewedTeam);
    stateChanged();
}

bool Form::canUndo() const {
    return m_impl->current > 0;
}

bool Form::canRedo() const {
    return m_impl->current + 1 < m_impl->history.size();
}

std::string Form::undoName() const {
    return canUndo() ? m_impl->history[m_impl->current].name : "";
}

std::string Form::redoName() const {
    return canRedo() ? m_impl->history[m_impl->current + 1].name : "";
}

void Form::undo() {
    dragEnd();
    viewRelease();
    if (!canUndo())
        return;
    --m_impl->current;
    m_impl->restore(m_impl->history[m_impl->current]);
}

void Form::redo() {
    dragEnd();
    viewRelease();
    if (!canRedo())
        return;
    ++m_impl->current;
    m_impl->restore(m_impl->history[m_impl->current]);
}

bool Form::hasUnappliedEdits() const {
    return m_impl->applied != m_impl->current;
}

} // namespace pitwright
