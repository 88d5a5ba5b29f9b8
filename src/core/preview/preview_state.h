// What the preview draws from: the previewed team, the camera, and the values
// the field rules and CarRefresh hand over, already converted to the scene's
// units. The form fills it; the picture algorithm only reads it (and clears
// the reload flags once it has recompiled).
#pragma once

#include <array>
#include <string>

namespace pitwright {

enum class ChaseSide { Rear, Front };

// The camera fields are numbered as the window names them (LMDEdit + n).
inline constexpr int kCameraFieldCount = 161;

struct PreviewState {
    int previewedTeam = 0;
    // As the rules set it; the picture reduces it to its row's code.
    int cameraCode = 105;
    ChaseSide chaseSide = ChaseSide::Rear;

    // Last good whole number of each camera field LMDEdit n; a field whose
    // text is not a whole number keeps its previous value here.
    std::array<int, kCameraFieldCount> camera{};

    // Wheel w (0..3): x = TP X / 100, y = TP Z / 100, z = TP Y / 100.
    std::array<std::array<float, 3>, 4> wheels{};
    float hy = 0, hz = 0;                // helmet: HP Y / 100, HP Z / 100
    float ey = 0, ez = 0;                // external wheel: EW / 200 plus the wheel reference
    int ty = 0, tz = 0;                  // T-cam: TC Y, TC Z as whole numbers
    std::array<float, 3> cockpitWheel{}; // c3, c4, c5
    std::array<float, 3> dashboard{};    // c0, c1, c2
    std::array<float, 4> rimColour{0, 0, 0, 1};
    std::array<float, 4> armColour{0, 0, 0, 1};
    int tyreBrand = 0; // the previewed team's brand index

    std::string carshape; // the previewed team's slot text
    int lastCarshape = 0; // slot list index whose body was last compiled
    bool cockpitView = false;
    bool reloadWheels = true, reloadBody = true, reloadDashboard = true;

    // Pictures drawn so far; the form's settled counter follows it.
    long pictures = 0;

    // v(n) of the picture, the last good whole number of LMDEdit n. The T-cam
    // row's Y and Z are ty and tz, which the picture uses directly.
    int cameraValue(int n) const { return n >= 0 && n < kCameraFieldCount ? camera[n] : 0; }
};

} // namespace pitwright
