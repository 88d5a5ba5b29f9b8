/*
 * Defines the game's shipped values that defaults.h declares, one table per group the user can
 * reset, indexed by team (0..10) or driver (0..21) in the game's team order, so entry t of every
 * team table belongs to the same team. The camera table follows stored record order, not caption
 * order: record 0 is the cockpit, record 1 Camera 10, records 2..10 Cameras 1..9 and record 11 the
 * T-Cam. The values are shown forms; the functions in conversions.h turn them into stored forms.
 */
#include "model/defaults.h"

namespace pitwright::Defaults {

// clang-format off
const std::array<CameraDefault, kCameraCount> Cameras = {{
    {0, -48, 14, 0, 0, 0},        // Cockpit
    {0, 160, 26, -180, 0, 0},     // Camera 10
    {40, -92, 32, 0, 0, 0},       // Camera 1
    {72, -228, 34, 0, 0, 0},      // Camera 2
    {30, -116, 13, -180, 0, 0},   // Camera 3
    {-40, -220, -20, 175, 0, 0},  // Camera 4
    {-30, -116, 13, -180, 0, 0},  // Camera 5
    {-72, -228, 34, 0, 0, 0},     // Camera 6
    {-40, -92, 32, 0, 0, 0},      // Camera 7
    {0, 160, 18, 0, 0, 0},        // Camera 8
    {40, 122, -16, 0, 0, 0},      // Camera 9
    {0, 0, 0, 0, -10, 0},         // T-Cam: Y and Z are team 0's T-cam position
}};

// The two chase cameras, in camera position units: cameraPosToStored doubles them, so -768 is
// stored as -1536 and 192 as 384.
const std::array<int, 2> Chase = {-768, 192};

// Per-team T-cam pair; each value must stay inside kTcYRange or kTcZRange, the ranges the T-cam
// conversions can store without wrapping.
const std::array<YZ<int>, kTeamCount> TC = {{{-62, 63}, {-62, 63}, {-62, 63}, {-75, 62},
                                              {-65, 63}, {-65, 61}, {-70, 66}, {-75, 64},
                                              {-75, 64}, {-74, 70}, {-85, 58}}};
// Helmet positions in hundredths: helmetToStored divides by 100, so -15 becomes the float -0.15.
const std::array<YZ<int>, kTeamCount> HP = {{{-15, 1}, {-15, 5}, {-15, 4}, {-26, 2}, {-16, 1},
                                              {-22, 5}, {-22, 8}, {-28, 6}, {-25, 5}, {-17, 1},
                                              {-33, -3}}};
// Steering wheel positions: wheelToStored divides by 200, so 4 becomes 0.02 and -4.4 becomes
// -0.022 (as near as a float holds it).
const std::array<YZ<float>, kTeamCount> EW = {{{10, -11}, {4, -4.4f}, {11, -9}, {0, -10},
                                                {10, -13}, {8, -4}, {8, -2}, {-6, 0}, {0, -2},
                                                {5, -11}, {-6, -17}}};

// Rim colours, written with a zero top byte by rimColourToStored, so {0, 0, 1} goes out as
// 0x00000001.
const std::array<Rgb, kTeamCount> RC = {{{54, 48, 38}, {201, 205, 185}, {199, 209, 207},
                                          {33, 32, 36}, {0, 0, 1}, {15, 11, 9}, {32, 28, 26},
                                          {227, 220, 207}, {123, 97, 41}, {10, 10, 10},
                                          {233, 233, 225}}};
// Arm colours, written with 0xFF in the top byte by armColourToStored; reading ignores that byte.
const std::array<Rgb, kTeamCount> AC = {{{238, 41, 36}, {255, 251, 237}, {67, 96, 145},
                                          {107, 183, 215}, {244, 230, 159}, {255, 231, 76},
                                          {202, 106, 28}, {82, 114, 178}, {41, 75, 57},
                                          {24, 23, 19}, {33, 79, 131}}};

// Builds a fresh set on each call; only the steering wheel and dashboard triples are set, in X, Y,
// Z order. cockpitToStored writes each as X, Z, Y, so the dashboard goes out as -0.6, 13, 62.5.
CockpitSet cockpit() {
    CockpitSet c;
    c.SW = {-0.6, 45, 3};
    c.DB = {-0.6, 62.5, 13};
    return c;
}

// Lower case; saveSelectionLabels title-cases team names for the save dialog's rows.
const std::array<const char*, kTeamCount> TeamNames = {
    "ferrari", "mclaren", "williams", "benetton", "bar", "jordan",
    "arrows",  "sauber",  "jaguar",   "minardi",  "prost"};
// Teams 4 and 5 share an entry.
const std::array<const char*, kTeamCount> EngineNames = {
    "ferrari", "mercedes", "bmw",      "renault",  "honda", "honda",
    "asiatech", "petronas", "cosworth", "european", "acer"};
// powerToStored adds 32817 modulo 65536, so team 0's 855 is stored as 33672.
const std::array<int, kTeamCount> PQ = {855, 845, 860, 820, 835, 835, 790, 835, 830, 790, 830};
const std::array<int, kTeamCount> PR = {845, 840, 850, 815, 825, 825, 790, 830, 825, 790, 825};
// Stored as unsigned 16-bit words exactly as shown; every entry lies in kWord16Range.
const std::array<int, kTeamCount> FA = {963,  5782, 4336, 2891, 3854, 3373,
                                        5300, 2891, 4818, 6746, 3854};
// One byte each, stored as shown.
const std::array<int, kTeamCount> CG = {7, 6, 6, 6, 6, 6, 6, 7, 7, 6, 7};
// Capital first letter, lower case after it: carshapeFromField keeps the first byte and
// lower-cases the rest, so these read back unchanged.
const std::array<const char*, kTeamCount> Carshapes = {
    "Ferrari", "McLaren", "Williams", "Benetton", "Bar", "Jordan",
    "Arrows",  "Sauber",  "Jaguar",   "Minardi",  "Prost"};

// Number 13 is not given.
const std::array<int, kDriverCount> NB = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
// One table serves both QA and RA; entries are stored as 16-bit words as shown.
const std::array<int, kDriverCount> Ability = {
    16256, 15936, 15872, 15872, 15808, 15616, 14720, 14464, 15424, 15552, 15552,
    15872, 14848, 14720, 15488, 15360, 15232, 14976, 13952, 14592, 14976, 13952};
// One table serves both QV and RV, stored the same way as the abilities.
const std::array<int, kDriverCount> Variation = {128, 384, 576,  640, 512, 704, 1024, 1152,
                                                 576, 448, 640,  416, 832, 896, 512,  512,
                                                 512, 768, 1024, 832, 640, 1152};
// Names of our own invention: a made-up field of drivers.
const std::array<const char*, kDriverCount> DriverNames = {
    "aldo verrani",   "kasimir lund",   "tobias quell",   "renzo maraldi",
    "piet van oorde", "joaquin sabela", "henrik strand",  "luca fenzi",
    "marius ohlberg", "dario castelmo", "emil varga",     "oskar brenn",
    "felix moreau",   "ivo petrakis",   "nils haverkamp", "tomas regan",
    "bruno alvear",   "kenji morota",   "sandro lupetti", "arvid holm",
    "yann corvel",    "ricardo menes"};

// 0 Bridgestone, 1 Michelin, 2 McLaren (team 1 only).
const std::array<int, kTeamCount> Brands = {0, 2, 1, 1, 0, 0, 0, 0, 1, 1, 1};
// clang-format on

} // namespace pitwright::Defaults
