// Team and driver pictures (.gpi): the fixed file names, the name table the
// Images page shows, the swaps recorded until Apply All, the exchange of
// the picture files, and reading a portrait or grid-car picture.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "model/team_set.h"
#include "preview/picture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace pitwright {

// Slots: drivers 0..21, then the grid cars of teams 0..10.
inline constexpr int kImageSlotCount = kDriverCount + kTeamCount;
constexpr int driverImageSlot(int driver) {
    return driver;
}
constexpr int teamImageSlot(int team) {
    return kDriverCount + team;
}

// The picture file of each slot, as numbers; the file is the number + ".gpi".
inline constexpr std::array<int, kImageSlotCount> kFixedImageNames = {
    33, 61,  193, 63,  72,  272, 66,  62,  56,  55,  60,  74,  270, 75,  68,  273, 70,
    64, 269, 268, 304, 271, 178, 179, 182, 184, 183, 186, 190, 189, 185, 187, 188};

inline constexpr int kPortraitWidth = 256;
inline constexpr int kPortraitHeight = 256;
inline constexpr int kGridCarWidth = 200;
inline constexpr int kGridCarHeight = 49;
inline constexpr int kGpiBytesPerPixel = 4;
// The middle step of every exchange, left in the images folder afterwards.
inline constexpr const char* kSwapTempFile = "0.gpi";
// Driver swaps are recorded as driver + 20, so they never look like teams.
inline constexpr int kDriverSwapBase = 20;

std::string gpiFileName(int name);

// A recorded swap: two teams (a != b), the two drivers of team a (a == b),
// or two drivers (a and b both driver + kDriverSwapBase).
struct ImageSwap {
    int a = 0, b = 0;
    friend bool operator==(const ImageSwap&, const ImageSwap&) = default;
};

struct TeamImages {
    // Which file's picture each slot shows now.
    std::array<int, kImageSlotCount> names = kFixedImageNames;
    std::vector<ImageSwap> pending;
    // Picture files whose problem has been shown since the last reset, so a
    // missing file is not reported again on every team selection.
    std::set<std::string> reported;
};

// Import All: the table back to the fixed names, no pending swaps.
void resetTeamImages(TeamImages& images);
// Default All: the pending swaps are dropped and the table goes back to the
// fixed names, since no file will be exchanged.
void clearPendingImageSwaps(TeamImages& images);

// The "Apply" of the team row: records (a, b) and updates the table; a == b
// exchanges the team's two portraits. Throws std::out_of_range for indices
// outside 0..10. The window reselects the current team afterwards.
void LMDButton11Click(TeamImages& images, int teamA, int teamB);
// The "Apply" of the driver row: records (a + 20, b + 20) and exchanges the
// two portraits in the table. Throws std::out_of_range outside 0..21.
void LMDButton12Click(TeamImages& images, int driverA, int driverB);

// The slot pairs whose files one recorded swap exchanges, in order.
std::vector<std::pair<int, int>> slotExchanges(const ImageSwap& swap);

// Replaces a whole file; saveFileAtomically unless a test says otherwise.
using ReplaceFile = std::function<void(const fs::path&, const Bytes&)>;

// Exchanges the contents of a and b through temp (which ends holding b's
// old picture). Either both files change or neither: when the last step
// fails, b is put back. Throws FileError naming what failed.
void Swapfiles(const fs::path& a, const fs::path& b, const fs::path& temp,
               const ReplaceFile& replace = saveFileAtomically);

// Apply All: carries out the pending swaps in the game's images folder in
// the order recorded, using the fixed names, then empties them and resets
// the table (also when nothing was pending). Each exchange that fails leaves its two files as they
// were and the others go on; the failures are shown together in one message. Returns false when
// something was not exchanged. With no images folder nothing is done, the swaps stay recorded and
// that is reported.
bool SwapGPIs(const fs::path& gameImagesFolder, TeamImages& images, UserDialogs& dialogs,
              const ReplaceFile& replace = saveFileAtomically);

// A raw picture: blue, green, red and an ignored byte per pixel, rows top
// first. Only the first width * height * 4 bytes are used; fewer are
// refused with a message naming the file. The result is RGB, rows top first.
PictureResult decodeGpiPicture(std::span<const std::uint8_t> bytes, int width, int height,
                               const std::string& name);

struct TeamPictures {
    std::optional<Picture> firstDriver;
    std::optional<Picture> secondDriver;
    std::optional<Picture> gridCar;
};

// The pictures the table names for team t, read from folder (file names
// matched without regard to case). A missing or short file leaves its
// picture empty; the others are still read. New problems are shown in one
// message, each file's only once until the table is reset.
TeamPictures readTeamPictures(const fs::path& folder, TeamImages& images, int team,
                              UserDialogs& dialogs);

// The captions over the two portraits of team t: "1st Driver :" and
// "2nd Driver :", each with the driver's name in title case on a second line.
std::array<std::string, 2> driverImageCaptions(const TeamSet& set, int team);

// The pictures for the Images page: nothing while the game state file is
// missing (its reader has told the user), else readTeamPictures from the
// display folder (GpiPath).
std::optional<TeamPictures> ImportGPIs(const SettingsStore& settings,
                                       const GameInstallation& installation, TeamImages& images,
                                       int team, UserDialogs& dialogs);

// Options > "Change Images Path": GpiPath becomes the folder of the chosen
// picture, with its trailing separator. Returns true when it changed; the
// window then reselects the current team.
bool ChangeImagesPath1Click(SettingsStore& settings, const GameInstallation& installation,
                            UserDialogs& dialogs);

} // namespace pitwright
