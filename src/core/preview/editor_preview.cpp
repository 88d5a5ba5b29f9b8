/*
 * Gives the preview its view of the editor. archiveModelReader returns a function that looks
 * models up in the editor's car archive each time it is called. previewStateFor copies one team's
 * camera numbers, wheel, helmet, steering wheel, cockpit and dashboard positions, colours, tyre
 * brand and carshape into a fresh PreviewState, converting units as it goes.
 */
#include "preview/editor_preview.h"

#include "app/text.h"
#include "model/conversions.h"
#include "wad/car_archive.h"

#include <charconv>

namespace pitwright {

namespace {

// Stored positions are in hundredths: 250 becomes 2.5f.
float hundredth(double v) {
    return static_cast<float>(v / 100);
}

// Divides by 256, not 255, so a channel of 255 gives about 0.996; alpha is always 1.
std::array<float, 4> colourOf(Rgb c) {
    return {c.r / 256.0f, c.g / 256.0f, c.b / 256.0f, 1};
}

// The whole number a camera field shows, as the picture reads it.
bool cameraNumber(const TeamSet& set, int n, int& value) {
    // Fields 101 and 102 read the two chase camera values.
    if (n == 101 || n == 102) {
        value = set.cameras.chase[static_cast<std::size_t>(n - 101)];
        return true;
    }
    // Fields 104, 114, … 154 read virtualCam[0] to [5] as text; 124 gives index 2. The whole text
    // must be a decimal integer, so an empty string or one with spaces fails and the field is left
    // unset.
    if (n >= 104 && n <= 154 && (n - 104) % 10 == 0) {
        const std::string& text = set.cameras.virtualCam[static_cast<std::size_t>((n - 104) / 10)];
        auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        return r.ec == std::errc{} && r.ptr == text.data() + text.size();
    }
    // Every other number goes through cameraField.
    return cameraField(set, n, value);
}

} // namespace

ModelReader archiveModelReader(const Editor& editor) {
    // The lambda keeps a reference to editor, so the editor must outlive the reader; the archive
    // path is checked on each call.
    return [&editor](const std::string& fileName) {
        ModelEntry entry;
        if (!archiveExists(editor.wadPath())) {
            entry.status = ModelEntry::Status::NoArchive;
            return entry;
        }
        auto index = editor.archive.FindEntry(toLowerAscii(fileName));
        // An unknown name returns the entry as default-constructed.
        if (!index)
            return entry;
        entry.status = ModelEntry::Status::Found;
        entry.bytes = editor.archive.readEntry(*index);
        return entry;
    };
}

PreviewState previewStateFor(const Editor& editor, int team, int camera) {
    const TeamSet& set = editor.set;
    const TeamRecord& t = set.teams[static_cast<std::size_t>(team)];
    PreviewState s;
    s.previewedTeam = team;
    s.cameraCode = camera;
    // A field whose number cannot be read keeps the PreviewState's default.
    for (int n = 0; n < kCameraFieldCount; ++n) {
        int value = 0;
        if (cameraNumber(set, n, value))
            s.camera[static_cast<std::size_t>(n)] = value;
    }
    // Wheel w shows X, Y, Z in fields 3w-2, 3w-1, 3w; the scene takes X, Z, Y.
    for (std::size_t w = 0; w < 4; ++w)
        s.wheels[w] = {hundredth(set.TP[3 * w]), hundredth(set.TP[3 * w + 2]),
                       hundredth(set.TP[3 * w + 1])};
    s.hy = hundredth(t.HP.y);
    s.hz = hundredth(t.HP.z);
    // The steering wheel positions are divided by 200 rather than 100 and offset by the set's
    // wheel reference.
    s.ey = static_cast<float>(t.EW.y / 200) + set.wheelReference[0];
    s.ez = static_cast<float>(t.EW.z / 200) + set.wheelReference[1];
    s.ty = t.TC.y;
    s.tz = t.TC.z;
    // cockpitToStored fills six values: three for the dashboard, then three for the cockpit wheel.
    float c[6];
    cockpitToStored(set.cockpit, c);
    s.dashboard = {c[0], c[1], c[2]};
    s.cockpitWheel = {c[3], c[4], c[5]};
    s.rimColour = colourOf(t.RC);
    s.armColour = colourOf(t.AC);
    s.tyreBrand = t.TT;
    s.carshape = editor.slots.text[static_cast<std::size_t>(team)];
    const auto& list = editor.archive.CarshapeList();
    // Ends as the index of the last exact match in the carshape list, or -1 when none matches.
    s.lastCarshape = -1;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] == s.carshape)
            s.lastCarshape = static_cast<int>(k);
    s.reloadWheels = s.reloadBody = s.reloadDashboard = true;
    return s;
}

} // namespace pitwright
