// Editing by dragging: a press in a numeric field and a sideways drag change
// its value a unit a pixel; a drag in the preview moves, raises or turns the
// current camera. Each drag writes field texts, so the fields' rules follow,
// and a whole drag is one undo step.
#include "editor/form_impl.h"

#include "model/conversions.h"

#include <cmath>
#include <numbers>

namespace pitwright {

namespace {

// Direction fields of the game's cameras, dragged with their pitch.
bool pairedDirection(int n) {
    return (n >= 31 && n <= 40) || n == 135 || n == 136;
}

int cameraValueOf(const Form::Impl& m, int n, bool& ok) {
    // The T-Cam row's Y and Z are team 0's T-cam position.
    std::string name = n == 116 ? "LMDTC0" : n == 126 ? "LMDTC20" : "LMDEdit" + std::to_string(n);
    if (!findField(name)) {
        ok = false;
        return 0;
    }
    auto v = m.whole(name);
    ok = ok && v.has_value();
    return v.value_or(0);
}

} // namespace

void Form::Impl::writeCamera(int n, int value) {
    if (n == 116 || n == 126)
        return; // not fields of their own
    const std::string name = "LMDEdit" + std::to_string(n);
    const FieldInfo* info = findField(name);
    if (!info)
        return;
    // A turn past half a circle shows as the same angle the game can hold.
    if (info->range == kCameraAngleRange)
        value = wrapDegrees(value);
    f.setText(name, std::to_string(value));
}

bool Form::press(const std::string& name) {
    Impl& m = *m_impl;
    const std::size_t i = m.indexOf(name);
    const FieldRole& r = m.roleOf(i);
    m.drag = Impl::Drag::None;
    switch (r.role) {
    case Role::Camera:
    case Role::Chase:
    case Role::VirtualCam:
    case Role::CameraDetail: {
        m_lastCameraField = name;
        m.stateChanged();
        if (r.role == Role::CameraDetail)
            return false; // the hidden page's fields take presses but no drags
        bool ok = true;
        m.dragN = r.index;
        m.s0 = cameraValueOf(m, r.index, ok);
        m.dragPitch = pairedDirection(r.index);
        if (m.dragPitch)
            m.s1 = cameraValueOf(m, r.index + 10, ok);
        if (!ok)
            return false; // a text that is no number starts nothing
        m.drag = Impl::Drag::Camera;
        break;
    }
    case Role::TP:
    case Role::TC:
    case Role::HP:
    case Role::EW:
    case Role::SW:
    case Role::DB: {
        auto v = parseDecimal(m.fields[i].text);
        if (!v)
            return false;
        m.dragField = name;
        m.startValue = static_cast<float>(*v);
        m.drag = Impl::Drag::Position;
        break;
    }
    default:
        return false;
    }
    m.dragChanged = false;
    m.mergeKey.clear();
    return true;
}

void Form::dragMove(int dx, int dy) {
    Impl& m = *m_impl;
    if (m.drag == Impl::Drag::Camera) {
        m.writeCamera(m.dragN, m.s0 + dx);
        if (m.dragPitch)
            m.writeCamera(m.dragN + 10, m.s1 - dy); // dragging up raises the pitch
    } else if (m.drag == Impl::Drag::Position) {
        const double v = static_cast<double>(m.startValue) + dx;
        setText(m.dragField, formatDecimal(std::nearbyint(v * 10000.0) / 10000.0));
    }
}

void Form::dragEnd() {
    Impl& m = *m_impl;
    if (m.drag != Impl::Drag::Camera && m.drag != Impl::Drag::Position)
        return;
    m.drag = Impl::Drag::None;
    if (m.dragChanged)
        m.commit("Drag in " + (m.dragField.empty() ? m_lastCameraField : m.dragField));
    m.dragField.clear();
    m.dragChanged = false;
}

bool Form::viewPress(int button, int previewWidth) {
    Impl& m = *m_impl;
    if (m.drag != Impl::Drag::None)
        return false;
    if (m_lastCameraField.empty() || m_lastCameraField.front() != 'L')
        m_lastCameraField = "LMDEdit105";
    const int code = cameraCodeOf(cameraFieldNumber(m_lastCameraField));
    m_preview.cameraCode = code;
    m.stateChanged();
    if (code == 101 || previewWidth <= 0)
        return false;
    bool ok = true;
    for (int k = 0; k < 5; ++k)
        m.viewStart[static_cast<std::size_t>(k)] = cameraValueOf(m, code + 10 * k, ok);
    if (!ok)
        return false;
    m.viewCode = code;
    m.viewButton = button;
    m.turnFactor = 400.0 / previewWidth;
    m.drag = Impl::Drag::View;
    m.dragChanged = false;
    m.mergeKey.clear();
    return true;
}

void Form::viewMove(int dx, int dyDown) {
    Impl& m = *m_impl;
    if (m.drag != Impl::Drag::View)
        return;
    const int c = m.viewCode;
    const auto& s = m.viewStart;
    const double dy = -dyDown; // up is positive
    bool ok = true;
    const int z = cameraValueOf(m, c + 20, ok);
    const double f = std::abs(z) / 400.0 + 1; // the higher the camera, the larger the steps
    if (m.viewButton == 0) {
        bool okDir = true;
        const double a = cameraValueOf(m, c + 30, okDir) * std::numbers::pi / 180.0;
        m.writeCamera(
            c + 10, static_cast<int>(std::trunc(f * (std::sin(a) * dx - std::cos(a) * dy) + s[1])));
        m.writeCamera(
            c, static_cast<int>(std::trunc(f * (-std::sin(a) * dy - std::cos(a) * dx) + s[0])));
    } else if (m.viewButton == 1) {
        m.writeCamera(c + 20, static_cast<int>(std::trunc(f * dy + s[2])));
    } else {
        m.writeCamera(c + 30, static_cast<int>(std::trunc(m.turnFactor * dx + s[3])));
        m.writeCamera(c + 40, static_cast<int>(std::trunc(m.turnFactor * dy + s[4])));
    }
}

void Form::viewRelease() {
    Impl& m = *m_impl;
    if (m.drag != Impl::Drag::View)
        return;
    m.drag = Impl::Drag::None;
    if (m.dragChanged)
        m.commit("Drag in the preview");
    m.dragChanged = false;
}

} // namespace pitwright
