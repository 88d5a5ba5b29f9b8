#include "app/text.h"
#include "demo/demo_game.h"
#include "game/team_images.h"
#include "io/file_transaction.h"

#include "preview/picture_writer.h"
#include "support/fake_dialogs.h"
#include "support/seed_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

using namespace pitwright;

namespace {

class TeamImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo::writeDemoPictures(game);
        for (int name : kFixedImageNames)
            original[name] = readWholeFile(file(name));
    }

    fs::path file(int name) const { return images / gpiFileName(name); }
    Bytes content(int slot) const { return readWholeFile(file(kFixedImageNames[slot])); }

    // After Apply All each slot's fixed file holds the picture the table
    // showed for that slot before it.
    void expectFilesFollowTable(const std::array<int, kImageSlotCount>& shown) {
        for (int s = 0; s < kImageSlotCount; ++s)
            EXPECT_EQ(content(s), original[shown[s]]) << "slot " << s;
    }

    // Apply All's part for the pictures: the pending swaps staged into one
    // transaction and committed, then the table follows the files.
    bool swap(const TransactionSeam& seam = {}) {
        try {
            FileTransaction tx(game, seam);
            stagePictureSwaps(images, state, tx);
            tx.commit();
        } catch (const FileError& e) {
            dialogs.showMessage(e.what(), "");
            return false;
        }
        state.pending.clear();
        state.names = kFixedImageNames;
        return true;
    }
    void expectPicturesAsTheyWere() {
        for (int name : kFixedImageNames)
            EXPECT_EQ(readWholeFile(file(name)), original[name]) << name;
    }

    test::TempDir tmp;
    fs::path game = tmp / "game";
    fs::path images = game / "MenuData" / "PC" / "GP2001" / "images";
    std::map<int, Bytes> original;
    TeamImages state;
    test::FakeDialogs dialogs;
};

} // namespace

TEST(TeamImageTable, EachKindOfSwapIsRecordedAndShown) {
    TeamImages images;
    swapTeamImages(images, 0, 1);
    EXPECT_EQ(images.names[driverImageSlot(0)], 193);
    EXPECT_EQ(images.names[driverImageSlot(3)], 61);
    EXPECT_EQ(images.names[teamImageSlot(0)], 179);
    EXPECT_EQ(images.names[teamImageSlot(1)], 178);

    swapTeamImages(images, 3, 3); // team 3's two portraits, not its grid car
    EXPECT_EQ(images.names[driverImageSlot(6)], 62);
    EXPECT_EQ(images.names[driverImageSlot(7)], 66);
    EXPECT_EQ(images.names[teamImageSlot(3)], 184);

    swapDriverImages(images, 4, 9);
    EXPECT_EQ(images.names[driverImageSlot(4)], 55);
    EXPECT_EQ(images.names[driverImageSlot(9)], 72);
    EXPECT_EQ(images.pending, (std::vector<ImageSwap>{{0, 1}, {3, 3}, {24, 29}}));

    EXPECT_THROW(swapTeamImages(images, 0, 11), std::out_of_range);
    EXPECT_THROW(swapDriverImages(images, -1, 2), std::out_of_range);
    EXPECT_EQ(images.pending.size(), 3u);

    // Default All drops the swaps, so the table shows the files as they are.
    clearPendingImageSwaps(images);
    EXPECT_TRUE(images.pending.empty());
    EXPECT_EQ(images.names, kFixedImageNames);
    swapTeamImages(images, 2, 6);
    resetTeamImages(images);
    EXPECT_EQ(images.names, kFixedImageNames);
}

TEST_F(TeamImagesTest, ApplyWithNothingPendingShowsTheFilesAsTheyAre) {
    // A swap recorded and its pending entry dropped without Default All
    // (as a failed earlier run could leave it): Apply All changes no file
    // and the table follows the files again.
    swapTeamImages(state, 0, 4);
    state.pending.clear();
    EXPECT_TRUE(swap());
    EXPECT_EQ(state.names, kFixedImageNames);
    expectFilesFollowTable(kFixedImageNames);
}

TEST_F(TeamImagesTest, SwapsLandInTheFilesTheTableShowed) {
    struct Case {
        const char* label;
        std::vector<std::pair<int, int>> teams, drivers;
    };
    const std::vector<Case> cases = {
        {"one team with itself", {{3, 3}}, {}},
        {"a chain of team swaps", {{0, 1}, {1, 2}}, {}},
        {"the same swap twice", {{5, 8}, {5, 8}}, {}},
        {"two drivers", {}, {{4, 9}}},
        {"every kind", {{10, 2}, {2, 2}}, {{0, 21}, {7, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        demo::writeDemoPictures(game);
        resetTeamImages(state);
        for (auto [a, b] : c.teams)
            swapTeamImages(state, a, b);
        for (auto [a, b] : c.drivers)
            swapDriverImages(state, a, b);
        const auto shown = state.names;
        EXPECT_TRUE(swap());
        expectFilesFollowTable(shown);
        EXPECT_TRUE(state.pending.empty());
        EXPECT_EQ(state.names, kFixedImageNames);
    }
    EXPECT_TRUE(dialogs.messages.empty());

    // Spelled out for two cases: team 3 keeps its grid car; the chain
    // leaves team 0 with team 1's pictures, 1 with 2's and 2 with 0's.
    demo::writeDemoPictures(game);
    swapTeamImages(state, 3, 3);
    swap();
    EXPECT_EQ(content(driverImageSlot(6)), original[kFixedImageNames[driverImageSlot(7)]]);
    EXPECT_EQ(content(teamImageSlot(3)), original[kFixedImageNames[teamImageSlot(3)]]);
    demo::writeDemoPictures(game);
    swapTeamImages(state, 0, 1);
    swapTeamImages(state, 1, 2);
    swap();
    EXPECT_EQ(content(teamImageSlot(0)), original[178 + 1]);
    EXPECT_EQ(content(teamImageSlot(1)), original[182]);
    EXPECT_EQ(content(teamImageSlot(2)), original[178]);
}

TEST_F(TeamImagesTest, FileNamesAreMatchedWithoutRegardToCase) {
    fs::rename(file(33), images / "33.GPI");
    swapDriverImages(state, 0, 1);
    EXPECT_TRUE(swap());
    EXPECT_EQ(readWholeFile(images / "33.GPI"), original[61]);
    EXPECT_EQ(readWholeFile(file(61)), original[33]);
    // The exchange wrote into the existing file, not a second lower-case one.
    int named33 = 0;
    for (const auto& entry : fs::directory_iterator(images))
        named33 += equalsNoCase(entry.path().filename().string(), "33.gpi");
    EXPECT_EQ(named33, 1);
}

TEST_F(TeamImagesTest, AnExchangeCutOffAtAnyStepLeavesEveryPictureOldOrEveryOneNew) {
    // Teams 0 and 1: six pictures change places. A failure at each step
    // that changes a file: before the journal nothing changed; after it the
    // next run finishes the change.
    swapTeamImages(state, 0, 1);
    const auto shown = state.names;
    const auto pending = state.pending;
    int steps = 0;
    ASSERT_TRUE(swap([&](const std::string&, const fs::path&) { ++steps; }));
    expectFilesFollowTable(shown);
    ASSERT_GT(steps, 8);
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        demo::writeDemoPictures(game);
        state.pending = pending;
        state.names = shown;
        std::string failedStep;
        int step = 0;
        EXPECT_FALSE(swap([&](const std::string& name, const fs::path& target) {
            if (++step == failAt) {
                failedStep = name;
                throw FileError(displayName(target), "disk full");
            }
        }));
        const bool committed = failedStep == "replace" || failedStep == "finish";
        if (!committed)
            expectPicturesAsTheyWere();
        EXPECT_EQ(finishInterruptedReplacements(game).has_value(), committed);
        if (committed)
            expectFilesFollowTable(shown);
        else
            expectPicturesAsTheyWere();
        EXPECT_EQ(removeLeftoverTemps(images).count, 0);
        EXPECT_FALSE(fs::exists(game / kJournalName));
    }
}

TEST_F(TeamImagesTest, APictureThatCannotBeReadChangesNoPicture) {
    fs::remove(file(183)); // team 4's grid car
    original.erase(183);
    swapTeamImages(state, 4, 5);
    swapDriverImages(state, 0, 1);
    EXPECT_FALSE(swap());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("183.gpi"), std::string::npos);
    for (const auto& [name, bytes] : original)
        EXPECT_EQ(readWholeFile(file(name)), bytes) << name;
    EXPECT_EQ(state.pending.size(), 2u); // still recorded
    EXPECT_EQ(removeLeftoverTemps(images).count, 0);
}

TEST_F(TeamImagesTest, PicturesAreReadAndProblemsReportedOnce) {
    TeamPictures pictures = readTeamPictures(images, state, 0, dialogs);
    ASSERT_TRUE(pictures.firstDriver && pictures.secondDriver && pictures.gridCar);
    EXPECT_EQ(pictures.firstDriver->width, 256);
    EXPECT_EQ(pictures.gridCar->height, 49);
    // Blue, green, red on disk; red, green, blue in the picture.
    const Bytes& raw = original[33];
    EXPECT_EQ(pictures.firstDriver->bytes[0], raw[2]);
    EXPECT_EQ(pictures.firstDriver->bytes[2], raw[0]);
    EXPECT_TRUE(dialogs.messages.empty());

    fs::remove(file(61));                         // driver 1: missing
    fs::resize_file(file(178), 200 * 49 * 4 - 1); // team 0's car: short
    pictures = readTeamPictures(images, state, 0, dialogs);
    EXPECT_TRUE(pictures.firstDriver);
    EXPECT_FALSE(pictures.secondDriver);
    EXPECT_FALSE(pictures.gridCar);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("61.gpi"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].find("178.gpi"), std::string::npos);

    readTeamPictures(images, state, 0, dialogs);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    resetTeamImages(state); // the next Import All tells again
    readTeamPictures(images, state, 0, dialogs);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(TeamImagesTest, TheDisplayFolderIsGpiPathWhileSwapsUseTheGameFolder) {
    MemorySettingsStore settings;
    GameInstallation installation;
    installation.gameFolder = game.string();
    installation.gameFound = true;
    // No state file: nothing is shown and nothing said.
    EXPECT_FALSE(ImportGPIs(settings, installation, state, 0, dialogs));
    saveFileAtomically(game / "F1GSTATE.SAV", Bytes(16, 0));

    const fs::path other = tmp / "other";
    demo::writeDemoPictures(other);
    const fs::path otherImages = other / "MenuData" / "PC" / "GP2001" / "images";
    saveFileAtomically(otherImages / "33.gpi", original[61]);
    dialogs.fileAnswers.push_back(FileChoice{(otherImages / "70.gpi").string(), 1});
    ASSERT_TRUE(ChangeImagesPath1Click(settings, installation, dialogs));
    EXPECT_EQ(dialogs.fileRequests.back().title, "Choose one of the gpi of the new folder");
    EXPECT_EQ(dialogs.fileRequests.back().startFolder, images.string());
    EXPECT_EQ(settings.string(SettingsPlace::Key, "GpiPath", ""), otherImages.string() + "/");

    auto pictures = ImportGPIs(settings, installation, state, 0, dialogs);
    ASSERT_TRUE(pictures && pictures->firstDriver);
    EXPECT_EQ(pictures->firstDriver, decodeGpiPicture(original[61], 256, 256, "61.gpi").picture);

    swapDriverImages(state, 0, 1);
    EXPECT_TRUE(swap()); // the game's own folder, whatever GpiPath says
    EXPECT_EQ(readWholeFile(file(33)), original[61]);
    EXPECT_EQ(readWholeFile(otherImages / "33.gpi"), original[61]);
    EXPECT_EQ(readWholeFile(otherImages / "61.gpi"), original[61]);

    dialogs.fileAnswers.push_back(std::nullopt); // cancelled: unchanged
    EXPECT_FALSE(ChangeImagesPath1Click(settings, installation, dialogs));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Seeds for the picture fuzz target: two bytes of size, then the picture.
TEST(TeamImagePicture, FuzzSeedsMatchTheWriter) {
    auto seed = [](int width, int height, const Bytes& picture) {
        // Reserved first: GCC 12 at -O2 reports a false out-of-bounds copy
        // when the two-byte vector grows inside insert.
        Bytes out;
        out.reserve(2 + picture.size());
        out.push_back(static_cast<std::uint8_t>(width));
        out.push_back(static_cast<std::uint8_t>(height));
        out.insert(out.end(), picture.begin(), picture.end());
        return out;
    };
    Picture small = makePicture(4, 3, PixelFormat::Rgb, {200, 10, 10});
    drawBlockText(small, 0, 0, "1", 1, {255, 255, 255});
    const Bytes tiny = encodeGpi(small);
    const Bytes car =
        encodeGpi(makePicture(kGridCarWidth, kGridCarHeight, PixelFormat::Rgb, {30, 60, 200}));
    test::checkOrWriteSeeds("gpi_picture",
                            {
                                {"tiny_4x3.gpi", seed(4, 3, tiny)},
                                {"tiny_short.gpi", seed(4, 3, Bytes(tiny.begin(), tiny.end() - 1))},
                                {"no_width.gpi", seed(0, 3, tiny)},
                                {"grid_car.gpi", seed(1, 1, car)},
                            });
}
