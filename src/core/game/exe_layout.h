// Where the executable's tables lie in each known build. The build byte at
// offset 312 picks the layout; 71 counts as 102.
#pragma once

#include <cstdint>

namespace pitwright {

enum class LayoutKind { A, B };

struct ExeOffsets {
    std::uint32_t cockpit[6]; // c0..c5
    std::uint32_t rimTeam4;
    std::uint32_t rimTeam4Companion;
    std::uint32_t rimOthers;     // 10 entries of 8 bytes
    std::uint32_t perfTable;     // 253 bytes
    std::uint32_t brandString;   // 16 bytes, read position
    std::uint32_t carshapeNames; // 11 x 32
    std::uint32_t switchFrontTyres;
    std::uint32_t switchRearTyres;
    std::uint32_t switchHelmets;
    std::uint32_t switchCarshapes;
    std::uint32_t wheelPositions;  // EW, 11 x 8
    std::uint32_t helmetPositions; // HP, 11 x 8
    std::uint32_t tcamPositions;   // TC, 11 x 4
    std::uint32_t armColours;      // 11 x 4
    std::uint32_t wheelReference;  // 2 floats
    std::uint32_t chase1;
    std::uint32_t chase2;
    std::uint32_t cameraRecords; // 12 x 20
    std::uint32_t rimCompanionK; // added to team 4's rim colour
};

// clang-format off
inline constexpr ExeOffsets kLayoutA = {
    {458212, 458228, 458238, 458248, 458258, 458268},
    579211, 579229, 579237, 2288372, 2374416, 2374568,
    2376612, 2376675, 2376731, 2376865,
    2378224, 2378400, 2378576, 2378688, 2378740,
    2595848, 2595872, 2595880, 6573951};

inline constexpr ExeOffsets kLayoutB = {
    {453316, 453332, 453342, 453352, 453362, 453372},
    572299, 572317, 572325, 2266908, 2352536, 2352688,
    2354732, 2354795, 2354851, 2354985,
    2356344, 2356520, 2356696, 2356808, 2356860,
    2572840, 2572864, 2572872, 6552071};
// clang-format on

inline constexpr std::uint32_t kBuildByteOffset = 312;
inline constexpr std::uint32_t kPerfTableSize = 253;
inline constexpr std::uint32_t kCarshapeNameWidth = 32;
inline constexpr std::uint32_t kBrandStringWidth = 16;
inline constexpr std::uint32_t kCameraRecordSize = 20;
// The rim colour entries of teams other than 4, in file order.
inline constexpr int kRimOrder[10] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};

struct ExeLayout {
    int build = -1; // adjusted build byte; -1 until an executable was read
    LayoutKind kind = LayoutKind::B;

    static ExeLayout fromBuildByte(std::uint8_t byte);
    bool known() const { return build >= 0; }
    // The two builds whose carshape names and brand string positions we know.
    bool recognisedBuild() const { return build == 0 || build == 102; }
    const ExeOffsets& offsets() const { return kind == LayoutKind::A ? kLayoutA : kLayoutB; }
    char letter() const { return kind == LayoutKind::A ? 'A' : 'B'; }
};

} // namespace pitwright
