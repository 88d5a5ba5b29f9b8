#include "app/text.h"

#include <gtest/gtest.h>

using namespace pitwright;

TEST(Text, MisterUpperCasesFirstAndAfterSpaces) {
    EXPECT_EQ(Mister("ferrari"), "Ferrari");
    EXPECT_EQ(Mister("red bull racing"), "Red Bull Racing");
    EXPECT_EQ(Mister("mcLaren  x"), "McLaren  X");
    EXPECT_EQ(Mister(""), "");
    EXPECT_EQ(Mister("\xe9t\xe9"), "\xe9t\xe9"); // only A-Z change
    EXPECT_EQ(Mister("a-b c_d"), "A-b C_d");
}

TEST(Text, RemoveNulDropsEveryZeroByte) {
    EXPECT_EQ(removeNul(std::string("ab\0cd\0\0", 7)), "abcd");
    EXPECT_EQ(removeNul(std::string("\0\0", 2)), "");
}

TEST(Text, PathParts) {
    EXPECT_EQ(fileNamePart("C:\\Games\\GP4\\GP4.exe"), "GP4.exe");
    EXPECT_EQ(fileNamePart("/games/gp4/gp4.exe"), "gp4.exe");
    EXPECT_EQ(fileNamePart("GP4.exe"), "GP4.exe");
    EXPECT_EQ(folderPart("C:\\Games\\GP4\\GP4.exe"), "C:\\Games\\GP4\\");
    EXPECT_EQ(folderPart("GP4.exe"), "");
    EXPECT_TRUE(equalsNoCase("F1GSTATE.SAV", "f1gstate.sav"));
    EXPECT_FALSE(equalsNoCase("f1gstate.sav", "f1gstate.sa"));
}
