#include "preview/mipmaps.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pitwright;

TEST(HalvedLevels, MeansOfTwoByTwoRoundHalfUpAndOfPairsDown) {
    // 4 x 2, one channel: a 2 x 1 level of 2 x 2 means, then a 1 x 1 of a pair.
    const std::vector<std::uint8_t> pixels{0, 1, 10, 10, //
                                           1, 0, 11, 10};
    const MipChain chain = halvedLevels(pixels, 4, 2, 1);
    ASSERT_EQ(chain.levels.size(), 2u);
    EXPECT_EQ(chain.levels[0].width, 2);
    EXPECT_EQ(chain.levels[0].height, 1);
    EXPECT_EQ(chain.levels[1].width, 1);
    EXPECT_EQ(chain.levels[1].height, 1);
    // (0 + 1 + 1 + 0 + 2) / 4 = 1; (10 + 10 + 11 + 10 + 2) / 4 = 10; (1 + 10) / 2 = 5.
    EXPECT_EQ(chain.bytes, (std::vector<std::uint8_t>{1, 10, 5}));

    // Channels stay apart: two RGB pixels in a column.
    const MipChain rgb = halvedLevels(std::vector<std::uint8_t>{0, 100, 255, 3, 200, 254}, 1, 2, 3);
    EXPECT_EQ(rgb.bytes, (std::vector<std::uint8_t>{1, 150, 254}));
}

TEST(HalvedLevels, RefusesSidesThatAreNoPowerOfTwoAndMissingPixels) {
    EXPECT_THROW(halvedLevels(std::vector<std::uint8_t>(6 * 4), 6, 4, 1), std::invalid_argument);
    EXPECT_THROW(halvedLevels(std::vector<std::uint8_t>(7), 4, 2, 1), std::invalid_argument);
    EXPECT_TRUE(halvedLevels(std::vector<std::uint8_t>(4), 1, 1, 4).levels.empty());
}
