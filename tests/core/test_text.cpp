/*
 * Tests the small text helpers: title casing, zero-byte removal, path splitting on either
 * separator, and case-blind comparison. Then it tests conversion between UTF-8 and the
 * Windows-1252 bytes, which must round-trip every non-zero byte and refuse anything it cannot
 * represent.
 */
#include "app/text.h"
#include "app/text_encoding.h"

#include <gtest/gtest.h>

using namespace pitwright;

TEST(Text, TitleCaseUpperCasesFirstAndAfterSpaces) {
    EXPECT_EQ(titleCase("ferrari"), "Ferrari");
    EXPECT_EQ(titleCase("red bull racing"), "Red Bull Racing");
    // Letters after the first are left as written, and each space, even a doubled one, starts a
    // new word.
    EXPECT_EQ(titleCase("mcLaren  x"), "McLaren  X");
    EXPECT_EQ(titleCase(""), "");
    EXPECT_EQ(titleCase("\xe9t\xe9"), "\xe9t\xe9"); // only A-Z change
    // Only a space starts a word, so the letters after the hyphen and the underscore stay lower
    // case.
    EXPECT_EQ(titleCase("a-b c_d"), "A-b C_d");
}

TEST(Text, RemoveNulDropsEveryZeroByte) {
    EXPECT_EQ(removeNul(std::string("ab\0cd\0\0", 7)), "abcd");
    EXPECT_EQ(removeNul(std::string("\0\0", 2)), "");
}

TEST(Text, PathParts) {
    EXPECT_EQ(fileNamePart("C:\\Games\\GP4\\GP4.exe"), "GP4.exe");
    EXPECT_EQ(fileNamePart("/games/gp4/gp4.exe"), "gp4.exe");
    EXPECT_EQ(fileNamePart("GP4.exe"), "GP4.exe");
    // The folder part keeps its trailing separator and is empty when the path has none.
    EXPECT_EQ(folderPart("C:\\Games\\GP4\\GP4.exe"), "C:\\Games\\GP4\\");
    EXPECT_EQ(folderPart("GP4.exe"), "");
    EXPECT_TRUE(equalsNoCase("F1GSTATE.SAV", "f1gstate.sav"));
    // Strings of different length never match, even when one is a prefix of the other.
    EXPECT_FALSE(equalsNoCase("f1gstate.sav", "f1gstate.sa"));
}

TEST(TextEncoding, EveryByteComesBackUnchanged) {
    std::string all;
    // Byte 0 is left out; every byte from 1 to 255 must survive the trip out to UTF-8 and back.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(TextEncoding, UnicodeToTheGamesBytes) {
    struct Case {
        std::string utf8;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"R\xC3\xA4ikk\xC3\xB6nen", std::string("R\xE4ikk\xF6nen")},
        {"\xE2\x82\xAC \xC5\x92", std::string("\x80 \x8C")}, // euro sign, OE ligature
        {"\xC2\x81", std::string("\x81")},                   // an undefined byte's stand-in
        {"\xCE\xA9", std::nullopt},                          // Greek omega
        {"\xF0\x9F\x8F\x81", std::nullopt},                  // an emoji
        {"\xC3", std::nullopt},                              // cut short
        {"\xC1\x81", std::nullopt},                          // overlong "A"
        {"\xED\xA0\x80", std::nullopt},                      // a lone surrogate
        {"\xE4", std::nullopt},                              // Latin-1, not UTF-8
    };
    // Characters outside the code page and malformed UTF-8 both give nullopt rather than any
    // substitute byte.
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(cp1252ToUtf8("R\xE4ikk\xF6nen \x80"), "R\xC3\xA4ikk\xC3\xB6nen \xE2\x82\xAC");
}
