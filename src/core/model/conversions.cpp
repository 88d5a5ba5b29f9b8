/*
 * Converts each of the game's stored field values into the value the editor shows, and back. Each
 * conversion applies its own scale and offset. Shown values that fall outside a 16-bit field wrap
 * into it. Stored floats that give a non-finite shown value show as 0.
 */
#include "model/conversions.h"

#include "app/text.h"

#include <cmath>

namespace pitwright {

namespace {
// Powers are stored offset so that the game's 16-bit word stays positive.
constexpr int kPowerOffset = 32817;
// Shown values that reach a 16-bit field wrap, as the game's own fields do.
std::int16_t wrap16(long long v) {
    // Going through uint16_t keeps the low 16 bits. For example, 40000 becomes -25536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}
// Division truncated toward zero, as integer division in C++ already does.
int truncDiv(int a, int b) {
    // For example, -7 / 2 gives -3, not -4.
    return a / b;
}
} // namespace

std::string rangeText(const ValueRange& range) {
    return std::to_string(static_cast<long long>(range.min)) + " to " +
           std::to_string(static_cast<long long>(range.max));
}

ValueRange cameraValueRange(int position) {
    // The camera positions are grouped by order: everything up to CamY is a position, everything
    // after it up to CamRoll is an angle, and the rest are detail values.
    if (position <= CamY)
        return kCameraPosRange;
    if (position <= CamRoll)
        return kCameraAngleRange;
    return kCameraDetailRange;
}

// Out-of-range angles fold into -180 to 180. For example, 190 gives 370 % 360 - 180 = -170, and
// -190 gives 180 - 370 % 360 = 170; exactly 180 and -180 stay as they are.
int wrapDegrees(int degrees) {
    if (degrees > 180)
        return (degrees + 180) % 360 - 180;
    if (degrees < -180)
        return 180 - (180 - degrees) % 360;
    return degrees;
}

double roundOneDecimal(double v) {
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 0.25 gives 2.5, which rounds to 2, so the result is 0.2.
    return std::nearbyint(v * 10.0) / 10.0;
}

int powerFromStored(std::uint16_t stored) {
    // For example, stored 32817 shows as 0, and stored 0 shows as -32817.
    return static_cast<int>(stored) - kPowerOffset;
}
std::uint16_t powerToStored(int shown) {
    // The sum wraps modulo 65536, so shown -32817 stores as 0.
    return static_cast<std::uint16_t>(static_cast<long long>(shown) + kPowerOffset);
}

int word16FromStored(std::uint16_t stored) {
    return stored;
}
std::uint16_t word16ToStored(int shown) {
    return static_cast<std::uint16_t>(shown);
}
int byteFromStored(std::uint8_t stored) {
    return stored;
}
std::uint8_t byteToStored(int shown) {
    return static_cast<std::uint8_t>(shown);
}

int helmetFromStored(float stored) {
    // Stored 1.5 shows as 150. Values that are not finite, or whose magnitude reaches 2e9 and
    // would overflow int, show as 0.
    double v = std::nearbyint(static_cast<double>(stored) * 100.0);
    return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : 0;
}
float helmetToStored(int shown) {
    return static_cast<float>(shown / 100.0);
}

double wheelFromStored(float stored) {
    // Stored 0.0125 shows as 2.5.
    double v = roundOneDecimal(static_cast<double>(stored) * 200.0);
    return std::isfinite(v) ? v : 0.0;
}
float wheelToStored(double shown) {
    return static_cast<float>(shown / 200.0);
}

int tcZFromStored(std::int16_t first) {
    // Stored -100 shows as (-100 + 122) / 2 = 11, and tcZToStored turns 11 back into -100.
    return truncDiv(first + 122, 2);
}
std::int16_t tcZToStored(int z) {
    return wrap16(static_cast<long long>(z) * 2 - 122);
}
int tcYFromStored(std::int16_t second) {
    // Stored 200 shows as 20, and 20 stores again as 200.
    return truncDiv(second - 160, 2);
}
std::int16_t tcYToStored(int y) {
    return wrap16(static_cast<long long>(y) * 2 + 160);
}

Rgb colourFromStored(std::uint32_t stored) {
    // The top byte of the stored word is ignored, and the rest is read as red, green and blue from
    // high to low.
    return {static_cast<std::uint8_t>((stored >> 16) & 0xFF),
            static_cast<std::uint8_t>((stored >> 8) & 0xFF),
            static_cast<std::uint8_t>(stored & 0xFF)};
}
std::uint32_t colourValue(Rgb c) {
    return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}
std::uint32_t armColourToStored(Rgb c) {
    // Arm colours are stored with the top byte set to 0xFF, while rim colours leave it 0.
    return 0xFF000000u | colourValue(c);
}
std::uint32_t rimColourToStored(Rgb c) {
    return colourValue(c);
}

int cameraPosFromStored(std::int16_t stored) {
    return truncDiv(stored, 2);
}
std::int16_t cameraPosToStored(int shown) {
    return wrap16(static_cast<long long>(shown) * 2);
}
int cameraAngleFromStored(std::int16_t stored) {
    // Each degree is stored as 182: 90 degrees stores as 16380, which divides back to 90.
    return truncDiv(stored, 182);
}
std::int16_t cameraAngleToStored(int degrees) {
    return wrap16(static_cast<long long>(degrees) * 182);
}
int cameraDetailFromStored(std::int16_t stored) {
    return stored;
}
std::int16_t cameraDetailToStored(int shown) {
    return wrap16(shown);
}

int cameraValueFromStored(int position, std::int16_t stored) {
    if (position <= CamY)
        return cameraPosFromStored(stored);
    if (position <= CamRoll)
        return cameraAngleFromStored(stored);
    return cameraDetailFromStored(stored);
}

std::int16_t cameraValueToStored(int position, int shown) {
    if (position <= CamY)
        return cameraPosToStored(shown);
    if (position <= CamRoll)
        return cameraAngleToStored(shown);
    return cameraDetailToStored(shown);
}

namespace {
// shown = c * scale + offset; stored = (shown - offset) / scale.
struct CockpitRule {
    double scale, offset;
};
constexpr CockpitRule kCockpitRules[6] = {{200, 0.6}, {200, 3}, {100, 63},
                                          {100, 0},   {100, 0}, {100, 90}};

// Maps stored float i to its shown field: floats 0 to 5 go to DB[0], DB[2], DB[1], SW[0], SW[2],
// SW[1].
double& cockpitShown(CockpitSet& s, int i) {
    switch (i) {
    case 0:
        return s.DB[0];
    case 1:
        return s.DB[2];
    case 2:
        return s.DB[1];
    case 3:
        return s.SW[0];
    case 4:
        return s.SW[2];
    default:
        return s.SW[1];
    }
}
} // namespace

void cockpitFromStored(const float (&c)[6], CockpitSet& out) {
    for (int i = 0; i < 6; ++i) {
        double v = roundOneDecimal(c[i] * kCockpitRules[i].scale + kCockpitRules[i].offset);
        cockpitShown(out, i) = std::isfinite(v) ? v : 0.0;
    }
}

void cockpitToStored(const CockpitSet& in, float (&c)[6]) {
    // cockpitShown takes a non-const set, so the const input is read through a copy.
    CockpitSet copy = in;
    for (int i = 0; i < 6; ++i)
        c[i] = static_cast<float>((cockpitShown(copy, i) - kCockpitRules[i].offset) /
                                  kCockpitRules[i].scale);
}

namespace {
// Float index within a wheel record for each of its three fields: a, c, b.
constexpr int kTyreFieldFloat[3] = {0, 2, 1};
} // namespace

void tyrePositionsFromStored(const float (&f)[12], std::array<double, 12>& tp) {
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 3; ++k) {
            // Each wheel has three stored floats. Shown slots 3w, 3w+1 and 3w+2 take floats 3w,
            // 3w+2 and 3w+1, times 100 and rounded to a whole number.
            double v = std::nearbyint(static_cast<double>(f[3 * w + kTyreFieldFloat[k]]) * 100.0);
            tp[static_cast<std::size_t>(3 * w + k)] = std::isfinite(v) ? v : 0.0;
        }
}

void tyrePositionsToStored(const std::array<double, 12>& tp, float (&f)[12]) {
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 3; ++k)
            f[3 * w + kTyreFieldFloat[k]] =
                static_cast<float>(tp[static_cast<std::size_t>(3 * w + k)] / 100.0);
}

std::string nameFromField(std::string_view field) {
    return removeNul(field);
}

std::string nameToField(std::string_view name, std::size_t width) {
    // The name is cut to width bytes and padded with NULs. For example, "Ab" with a width of 4
    // becomes "Ab" followed by two NULs.
    std::string out(name.substr(0, std::min(name.size(), width)));
    out.resize(width, '\0');
    return out;
}

std::string carshapeFromField(std::string_view field) {
    if (field.empty())
        return {};
    // The first character is kept as it is and the rest are lowercased, so "FERRARI" becomes
    // "Ferrari".
    std::string out(1, field[0]);
    out += toLowerAscii(field.substr(1));
    return removeNul(out);
}

} // namespace pitwright
