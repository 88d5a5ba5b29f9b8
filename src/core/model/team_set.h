// The editable state of a game set-up, as the user sees the values: teams,
// drivers, cameras, cockpit, wheel positions and the quality switches.
// Stored forms live in the readers and writers; conversions in conversions.h.
#pragma once

#include "app/settings_store.h"

#include <array>
#include <cstdint>
#include <string>

namespace pitwright {

inline constexpr int kTeamCount = 11;
inline constexpr int kDriverCount = 22;
inline constexpr int kCameraCount = 12;
inline constexpr int kTCamRecord = 11;
inline constexpr int kCockpitRecord = 0;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A Y/Z pair of a per-team position (Y first, as the fields show it).
template <typename T> struct YZ {
    T y{}, z{};
    friend bool operator==(const YZ&, const YZ&) = default;
};

struct TeamRecord {
    std::string TN;   // team name
    std::string EN;   // engine name
    std::string Slot; // carshape name as stored
    int PQ = 0, PR = 0, FA = 0, CG = 0;
    int TT = 0; // tyre brand index
    Rgb AC, RC;
    YZ<int> HP;    // helmet position
    YZ<double> EW; // external steering wheel, one decimal
    YZ<int> TC;    // T-cam position
};

struct DriverRecord {
    int NB = 0;
    std::string DN;
    int QA = 0, QV = 0, RA = 0, RV = 0;
};

// Stored order of a camera record's ten values.
enum CameraValue {
    CamX,
    CamZ,
    CamY,
    CamDir,
    CamPitch,
    CamRoll,
    CamCarRear,
    CamCarFront,
    CamWheelsRear,
    CamWheelsFront,
    kCameraValueCount
};

struct CameraRecord {
    std::array<int, kCameraValueCount> v{};
};

struct CameraSet {
    std::array<CameraRecord, kCameraCount> records{};
    std::array<int, 2> chase{};
    // The preview's free camera: X, Y, Z, direction, pitch, roll, as typed.
    std::array<std::string, 6> virtualCam = defaultVirtualCam();
};

// Shown cockpit values, one decimal each: index 0 = X, 1 = Y, 2 = Z.
struct CockpitSet {
    std::array<double, 3> SW{};
    std::array<double, 3> DB{};
};

struct HighQualitySwitches {
    bool available = false;
    bool SWlod = false, SWFtyre = false, SWRtyre = false, SWHelmet = false;
};

struct TeamSet {
    std::array<TeamRecord, kTeamCount> teams{};
    std::array<DriverRecord, kDriverCount> drivers{};
    CameraSet cameras;
    CockpitSet cockpit;
    std::array<double, 12> TP{}; // wheel positions, fields 1..12
    HighQualitySwitches switches;
    std::array<float, 2> wheelReference{};
    int F1Year = 0;
    std::string PerfRatio = settings_defaults::PerfRatio;
};

// Camera values by window field number (LMDEdit + n): n = base + 10 * column,
// base 105 Cockpit, 106 T-Cam, 1..10 stored records 1..10. Reading 116/126
// gives team 0's T-cam Y/Z; writing them does nothing. Returns false for a
// number that names no camera value.
bool cameraField(const TeamSet& set, int n, int& value);
bool setCameraField(TeamSet& set, int n, int value);

} // namespace pitwright
