/*
 * Maps field numbers to camera codes and picks preview lenses. Each row is base, base+10 up to
 * base+50, and the T-Cam row leaves out its second and third numbers.
 */
#include "preview/camera_codes.h"

namespace pitwright {

namespace {

bool inRow(int n, int base, bool withYZ) {
    if (n < base || (n - base) % 10 != 0 || n > base + 50)
        return false;
    // Columns 1 and 2 are base+10 and base+20, so without withYZ, 116 and 126 fall through to n
    // mod 10 and give 6.
    const int column = (n - base) / 10;
    return withYZ || (column != 1 && column != 2);
}

} // namespace

int cameraCodeOf(int n) {
    if (n >= 10 && n <= 60 && n % 10 == 0)
        return 10;
    if (n == 101 || n == 102)
        return kChaseCode;
    if (inRow(n, kVirtualCamCode, true))
        return kVirtualCamCode;
    if (inRow(n, kCockpitCode, true))
        return kCockpitCode;
    if (inRow(n, kTCamCode, false))
        return kTCamCode;
    return n % 10;
}

CameraLens cameraLens(int code) {
    if (inRow(code, kCockpitCode, true))
        return {58, 80};
    if (inRow(code, kTCamCode, false))
        return {64, 80};
    return {35, 30};
}

} // namespace pitwright
