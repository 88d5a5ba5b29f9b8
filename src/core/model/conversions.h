// Every conversion between a shown value and its stored form, one function
// pair per encoding. All readers and writers (executable, state file, team
// files) use these, so they always agree. Shown-to-stored truncates to the
// stored width: 16-bit results wrap.
#pragma once

#include "model/team_set.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pitwright {

// The shown values a stored form holds. A value outside its range would wrap
// or turn into infinity in the game's files, so the form and the command line
// refuse it; every value inside is stored as the conversions below say.
struct ValueRange {
    double min = 0, max = 0;
    bool contains(double v) const { return v >= min && v <= max; }
    friend bool operator==(const ValueRange&, const ValueRange&) = default;
};
// "0 to 255"
std::string rangeText(const ValueRange& range);

inline constexpr ValueRange kPowerRange{-32817, 32718}; // PQ, PR
inline constexpr ValueRange kWord16Range{0, 65535};     // FA
// QA, QV, RA, RV: a value below 0 stands for its low 16 bits, as the
// drivers' bulk change shows it (-1 is held as 65535).
inline constexpr ValueRange kDriverValueRange{-32768, 65535};
inline constexpr ValueRange kByteRange{0, 255};                // NB
inline constexpr ValueRange kCameraPosRange{-16384, 16383};    // X, Y, Z, chase cameras
inline constexpr ValueRange kCameraAngleRange{-180, 180};      // direction, pitch, roll
inline constexpr ValueRange kCameraDetailRange{-32768, 32767}; // the detail columns
inline constexpr ValueRange kTcYRange{-16464, 16303};
inline constexpr ValueRange kTcZRange{-16323, 16444};
// Values kept as floats (HP, EW, cockpit, wheel positions): far inside what
// a float holds, so none becomes infinity.
inline constexpr ValueRange kFloatValueRange{-1e9, 1e9};
// Any of the ten camera values by stored position.
ValueRange cameraValueRange(int position);
// An angle brought into -180..180 by whole turns; angles inside are kept.
int wrapDegrees(int degrees);

// Rounds to one decimal, ties to even.
double roundOneDecimal(double v);

// PQ, PR: stored = shown + 32817 modulo 65536.
int powerFromStored(std::uint16_t stored);
std::uint16_t powerToStored(int shown);

// QA, QV, RA, RV, FA: unsigned 16-bit, shown as stored.
int word16FromStored(std::uint16_t stored);
std::uint16_t word16ToStored(int shown);
// CG, NB: one byte, shown as stored.
int byteFromStored(std::uint8_t stored);
std::uint8_t byteToStored(int shown);

// HP: float = shown / 100; shown = float * 100 rounded to a whole number.
int helmetFromStored(float stored);
float helmetToStored(int shown);
// EW: float = shown / 200; shown = float * 200 rounded to one decimal.
double wheelFromStored(float stored);
float wheelToStored(double shown);

// TC: first = Z * 2 - 122, second = Y * 2 + 160, signed 16-bit.
int tcZFromStored(std::int16_t first);
std::int16_t tcZToStored(int z);
int tcYFromStored(std::int16_t second);
std::int16_t tcYToStored(int y);

// AC: 0xFFRRGGBB; RC: 0x00RRGGBB. The top byte is ignored on reading.
Rgb colourFromStored(std::uint32_t stored);
std::uint32_t armColourToStored(Rgb c);
std::uint32_t rimColourToStored(Rgb c);
std::uint32_t colourValue(Rgb c); // 0xRRGGBB

// Camera positions and chase cameras: stored = shown * 2.
int cameraPosFromStored(std::int16_t stored);
std::int16_t cameraPosToStored(int shown);
// Camera angles: stored = degrees * 182.
int cameraAngleFromStored(std::int16_t stored);
std::int16_t cameraAngleToStored(int degrees);
// Camera detail columns: stored as shown.
int cameraDetailFromStored(std::int16_t stored);
std::int16_t cameraDetailToStored(int shown);
// Any of the ten camera values by stored position.
int cameraValueFromStored(int position, std::int16_t stored);
std::int16_t cameraValueToStored(int position, int shown);

// Cockpit floats c0..c5 (dashboard X, Z, Y; steering wheel X, Z, Y).
void cockpitFromStored(const float (&c)[6], CockpitSet& out);
void cockpitToStored(const CockpitSet& in, float (&c)[6]);

// Wheel positions: four records of three floats a, b, c; wheel w shows in
// TP fields 3w-2, 3w-1, 3w (array index one lower) as a, c, b * 100, each
// rounded to a whole number (ties to even). The way back divides by 100.
void tyrePositionsFromStored(const float (&f)[12], std::array<double, 12>& tp);
void tyrePositionsToStored(const std::array<double, 12>& tp, float (&f)[12]);

// Fixed-width names: zero bytes removed on reading; on writing the text is
// cut to the width and zero-filled up to it.
std::string nameFromField(std::string_view field);
std::string nameToField(std::string_view name, std::size_t width);
// Carshape names: first byte kept, the rest lower-cased, zero bytes removed.
std::string carshapeFromField(std::string_view field);

} // namespace pitwright
