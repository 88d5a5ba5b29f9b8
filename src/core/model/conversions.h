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
