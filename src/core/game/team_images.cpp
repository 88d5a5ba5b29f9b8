/*
 * Turns the recorded picture swaps into file operations and reads a team's pictures for display.
 * checkImageSwapTargets checks every picture file the swaps touch, as listed by imageSwapFiles,
 * before anything is written. plannedPictureMoves folds all swaps into one final arrangement of
 * slots and lists the whole-file moves it needs, which stagePictureSwaps loads into a
 * FileTransaction. readTeamPictures reads the two portraits and the grid car that the table names,
 * decodes each with decodeGpiPicture, and gathers failures into one message, using images.reported
 * so that each file is reported once.
 */
#include "game/team_images.h"

#include "app/text.h"

#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace pitwright {

namespace {

// name is the numeric picture name from the table. The entry is matched without regard to case;
// when none matches, the result is folder/name.gpi as written.
fs::path slotFile(const fs::path& folder, int name) {
    return resolveNoCase(folder, gpiFileName(name));
}

// Each line is preceded by CRLF, so the text begins with a line break and can follow a heading
// directly: lines A and B give "\r\nA\r\nB".
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "\r\n" + line;
    return text;
}

} // namespace

// The picture name 12 gives "12.gpi".
std::string gpiFileName(int name) {
    return std::to_string(name) + ".gpi";
}

// The std::set drops repeats and sorts the paths, so a slot that several swaps exchange appears
// only once. Each slot's file name comes from kFixedImageNames, indexed by slot.
std::vector<fs::path> imageSwapFiles(const fs::path& gameImagesFolder, const TeamImages& images) {
    std::set<fs::path> files;
    for (const ImageSwap& swap : images.pending)
        for (auto [x, y] : slotExchanges(swap)) {
            files.insert(slotFile(gameImagesFolder, kFixedImageNames[x]));
            files.insert(slotFile(gameImagesFolder, kFixedImageNames[y]));
        }
    return {files.begin(), files.end()};
}

void checkImageSwapTargets(const fs::path& gameImagesFolder, const TeamImages& images) {
    // With no pending swaps nothing is checked, not even whether the folder exists.
    if (images.pending.empty())
        return;
    std::error_code ec;
    if (!fs::is_directory(gameImagesFolder, ec))
        throw FileError(displayName(gameImagesFolder),
                        "the images folder can't be found, so the recorded picture swaps cannot "
                        "be made; nothing was written");
    std::vector<fs::path> files = imageSwapFiles(gameImagesFolder, images);
    // Each exchange reads both pictures whole: one too large to be a picture
    // would stop the run half-way.
    for (const fs::path& file : files) {
        // A minimum size of 0 means this only proves the file opens for reading and writing; the
        // next line bounds its size.
        checkWritable(file, 0);
        checkNotLarger(file, kMaxGpiFileSize, kPictureFileKind);
    }
    // Every exchanged picture is replaced through a new file in the folder.
    fs::path probe;
    std::fclose(createTempBeside(files.front(), probe));
    fs::remove(probe, ec);
}

// Example: an exchange of slots 0 and 1, then one of 1 and 2, turns holder [0,1,2] into [1,0,2]
// and then [1,2,0]. Slot 0 then gets slot 1's picture, slot 1 gets slot 2's and slot 2 gets slot
// 0's. Two exchanges that undo each other leave a slot at its own index, so it gets no move.
std::vector<PictureMove> plannedPictureMoves(const fs::path& gameImagesFolder,
                                             const TeamImages& images) {
    // Follow the exchanges in their order: holder[i] is the slot whose
    // present picture ends in slot i.
    std::array<int, kImageSlotCount> holder{};
    std::iota(holder.begin(), holder.end(), 0);
    for (const ImageSwap& swap : images.pending)
        for (auto [x, y] : slotExchanges(swap))
            std::swap(holder[x], holder[y]);
    std::vector<PictureMove> moves;
    for (std::size_t i = 0; i < holder.size(); ++i) {
        if (holder[i] == static_cast<int>(i))
            continue;
        const fs::path from = slotFile(gameImagesFolder, kFixedImageNames[holder[i]]);
        const fs::path to = slotFile(gameImagesFolder, kFixedImageNames[i]);
        std::error_code ec;
        // Two slots whose names lead to the same file need no move. When either file is missing,
        // equivalent reports an error and returns false, so the move is kept and the later read
        // reports the file.
        if (!fs::equivalent(from, to, ec))
            moves.push_back({from, to});
    }
    return moves;
}

void stagePictureSwaps(const fs::path& gameImagesFolder, const TeamImages& images,
                       FileTransaction& tx) {
    // Each source is read whole here, before the transaction writes anything. Every target
    // therefore receives the picture its source held beforehand, so a cycle of moves needs no
    // scratch file.
    for (const PictureMove& m : plannedPictureMoves(gameImagesFolder, images))
        tx.stageBytes(m.to, readWholeFile(m.from, kMaxGpiFileSize, kPictureFileKind));
}

// width and height are checked before count is used. Bytes past the needed length are ignored; a
// grid car, 200 x 49, needs 200 * 49 * 4 = 39200 bytes.
PictureResult decodeGpiPicture(std::span<const std::uint8_t> bytes, int width, int height,
                               const std::string& name) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t needed = count * kGpiBytesPerPixel;
    if (width <= 0 || height <= 0 || bytes.size() < needed)
        return PictureResult{std::nullopt,
                             name + ": the picture is too short: it holds " +
                                 std::to_string(bytes.size()) + " bytes, " +
                                 std::to_string(needed) + " are needed",
                             {}};
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.format = PixelFormat::Rgb;
    picture.bytes.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* in = bytes.data() + i * kGpiBytesPerPixel;
        // Each input pixel is blue, green, red and an unused byte. Writing them in reverse order
        // gives red, green, blue, and the fourth byte is dropped.
        picture.bytes[i * 3] = in[2];
        picture.bytes[i * 3 + 1] = in[1];
        picture.bytes[i * 3 + 2] = in[0];
    }
    return PictureResult{std::move(picture), {}, {}};
}

TeamPictures readTeamPictures(const fs::path& folder, TeamImages& images, int team,
                              UserDialogs& dialogs) {
    checkIndex(team, kTeamCount, "team");
    std::vector<std::string> problems;
    // Only the bytes the picture needs are read, from offset 0. A longer file is accepted; a
    // shorter one makes readFileRange throw, and that error is caught below.
    auto read = [&](int slot, int width, int height) -> std::optional<Picture> {
        const fs::path file = slotFile(folder, images.names[static_cast<std::size_t>(slot)]);
        const std::size_t size = static_cast<std::size_t>(width) * height * kGpiBytesPerPixel;
        try {
            Bytes bytes = readFileRange(file, 0, size, "picture");
            return decodeGpiPicture(bytes, width, height, displayName(file)).picture;
        } catch (const FileError& e) {
            // insert().second is true only the first time a file name is recorded, so the problem
            // is not shown again while the name stays in images.reported.
            if (images.reported.insert(displayName(file)).second)
                problems.push_back(e.what());
            return std::nullopt;
        }
    };
    TeamPictures pictures;
    // Team t's drivers are 2t and 2t+1; team 3, for example, shows drivers 6 and 7.
    pictures.firstDriver = read(driverImageSlot(2 * team), kPortraitWidth, kPortraitHeight);
    pictures.secondDriver = read(driverImageSlot(2 * team + 1), kPortraitWidth, kPortraitHeight);
    pictures.gridCar = read(teamImageSlot(team), kGridCarWidth, kGridCarHeight);
    // All problems from this call appear in one message, and none appears when every picture was
    // read.
    if (!problems.empty())
        dialogs.showMessage("These team pictures can't be shown:" + joinLines(problems));
    return pictures;
}

std::array<std::string, 2> driverImageCaptions(const TeamSet& set, int team) {
    checkIndex(team, kTeamCount, "team");
    const auto& d = set.drivers;
    // Each DN field passes through removeNul and then titleCase.
    return {"1st Driver :\n" + titleCase(removeNul(d[static_cast<std::size_t>(2 * team)].DN)),
            "2nd Driver :\n" + titleCase(removeNul(d[static_cast<std::size_t>(2 * team + 1)].DN))};
}

std::optional<TeamPictures> ImportGPIs(const SettingsStore& settings,
                                       const GameInstallation& installation, TeamImages& images,
                                       int team, UserDialogs& dialogs) {
    // Without the state file nothing is read, and the caller gets nullopt rather than empty
    // pictures.
    if (!findStateFile(installation))
        return std::nullopt;
    return readTeamPictures(gpiFolder(settings, installation), images, team, dialogs);
}

bool ChangeImagesPath1Click(SettingsStore& settings, const GameInstallation& installation,
                            UserDialogs& dialogs) {
    FileDialogRequest request;
    request.title = "Choose one of the gpi of the new folder";
    request.filter = "GP4 Image file (*.gpi)|*.gpi";
    request.startFolder = gpiFolder(settings, installation).string();
    auto choice = dialogs.chooseOpenFile(request);
    // A cancelled dialog, or an empty chosen path, leaves GpiPath as it was and returns false.
    if (!choice || choice->path.empty())
        return false;
    settings.writeString(SettingsPlace::Key, "GpiPath", folderPart(choice->path));
    return true;
}

} // namespace pitwright
