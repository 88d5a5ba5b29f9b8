// Camera codes: the camera a field number belongs to, and the lens the
// preview takes for it.
#pragma once

namespace pitwright {

inline constexpr int kCockpitCode = 105;
inline constexpr int kTCamCode = 106;
inline constexpr int kVirtualCamCode = 104;
inline constexpr int kChaseCode = 101;

// The camera code of field LMDEdit n: 10..60 in steps of 10 give 10 ("Camera
// 9"), 101 and 102 the chase cameras, the Virtual Cam, Cockpit and T-Cam rows
// their bases, any other number n mod 10.
int cameraCodeOf(int n);

struct CameraLens {
    double fovY;  // degrees
    double zNear; // scene units
};

// The lens of a code before it is reduced: the Cockpit row 58 degrees from
// 80, the T-Cam row 64 degrees from 80, every other camera 35 degrees from 30.
CameraLens cameraLens(int code);

} // namespace pitwright
