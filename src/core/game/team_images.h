// Team and driver picture files (.gpi): their names, the exchange of the
// files that carries out the recorded swaps (model/image_table.h), and
// reading a portrait or grid-car picture.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "io/file_transaction.h"
#include "model/image_table.h"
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

inline constexpr int kPortraitWidth = 256;
inline constexpr int kPortraitHeight = 256;
inline constexpr int kGridCarWidth = 200;
inline constexpr int kGridCarHeight = 49;
inline constexpr int kGpiBytesPerPixel = 4;
// A picture file holds a portrait (the larger kind) or a grid car.
inline constexpr std::uint64_t kMaxGpiFileSize =
    std::uint64_t{kPortraitWidth} * kPortraitHeight * kGpiBytesPerPixel;
inline constexpr const char* kPictureFileKind = "a picture file";

std::string gpiFileName(int name);

// The picture files of the game's images folder that the pending swaps
// exchange, each once, sorted.
std::vector<fs::path> imageSwapFiles(const fs::path& gameImagesFolder, const TeamImages& images);

// Throws FileError, before Apply All writes anything, unless every picture
// the pending swaps exchange is a file that can be read and written and no
// larger than a picture can be.
void checkImageSwapTargets(const fs::path& gameImagesFolder, const TeamImages& images);

// The pending swaps as whole-file moves: to receives the picture that from
// holds now. Pictures that stay where they are are not listed.
struct PictureMove {
    fs::path from;
    fs::path to;
};
std::vector<PictureMove> plannedPictureMoves(const fs::path& gameImagesFolder,
                                             const TeamImages& images);

// Stages those moves into tx, so that every picture changes with the rest of
// the game or not at all; no scratch name is used.
void stagePictureSwaps(const fs::path& gameImagesFolder, const TeamImages& images,
                       FileTransaction& tx);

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
