/*
 * Checks the two-way conversions between the values stored in game records and the values shown in
 * the editor. It covers 16-bit and byte wrapping, offset and halved camera values, packed colours,
 * scaled floats, fixed-width name fields, and the numbering that maps a camera field number onto a
 * record and a position. Most checks pair a ToStored call with its FromStored partner and expect
 * the shown value back, so a change to one side of a pair must be mirrored on the other.
 */
#include "model/conversions.h"
#include "model/team_set.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pitwright;

TEST(Conversions, PowersWrapAt16Bits) {
    EXPECT_EQ(powerFromStored(0), -32817);
    // Stored zero reads as -32817, so the offset is 32817; 32719 + 32817 = 65536, which wraps to
    // 0, so the offset and the 16-bit wrap are checked together.
    EXPECT_EQ(powerToStored(0), 32817);
    EXPECT_EQ(powerToStored(-32817), 0);
    EXPECT_EQ(powerToStored(32719), 0);
    EXPECT_EQ(powerFromStored(powerToStored(855)), 855);
    // 70000 - 65536 = 4464 and 300 - 256 = 44, so only the low bits are kept, while 7 already fits
    // and passes through unchanged.
    EXPECT_EQ(word16ToStored(70000), 70000 - 65536);
    EXPECT_EQ(byteToStored(300), 44);
    EXPECT_EQ(byteToStored(7), 7);
}

TEST(Conversions, TCamTruncatesTowardZero) {
    // 161 and 159 lie one step either side of the stored zero 160, and both read back as 0 because
    // the halving truncates toward zero rather than flooring.
    EXPECT_EQ(tcYFromStored(161), 0);
    EXPECT_EQ(tcYFromStored(159), 0);
    EXPECT_EQ(tcYToStored(0), 160);
    EXPECT_EQ(tcZFromStored(tcZToStored(63)), 63);
    EXPECT_EQ(tcYFromStored(tcYToStored(-85)), -85);
    EXPECT_EQ(tcZFromStored(-125), -1); // (-125 + 122) / 2 = -1.5 -> -1
}

TEST(Conversions, CameraAnglesWrap) {
    // 180 degrees stores as 32760, so 181 runs past the int16 maximum and comes out negative; read
    // back, it is -179, the same direction on the circle.
    EXPECT_EQ(cameraAngleToStored(180), 32760);
    std::int16_t wrapped = cameraAngleToStored(181);
    EXPECT_LT(wrapped, 0);
    EXPECT_EQ(cameraAngleFromStored(wrapped), -179);
    // Positions are halved on reading and doubled on storing: -3 gives -1.5, which truncates to
    // -1, and -48 gives -96.
    EXPECT_EQ(cameraPosFromStored(-3), -1);
    EXPECT_EQ(cameraPosToStored(-48), -96);
    // CamCarRear passes its value through unscaled, while CamPitch is scaled but must still
    // round-trip.
    EXPECT_EQ(cameraValueToStored(CamCarRear, 3), 3);
    EXPECT_EQ(cameraValueFromStored(CamPitch, cameraValueToStored(CamPitch, -10)), -10);
}

TEST(Conversions, ColoursKeepTheirTopBytes) {
    for (Rgb c : {Rgb{255, 0, 0}, Rgb{0, 0, 1}, Rgb{238, 41, 36}}) {
        // Arm colours carry 0xFF in the top byte and rim colours carry 0, and reading ignores that
        // byte either way, as the 0x12345678 case shows.
        EXPECT_EQ(armColourToStored(c) >> 24, 0xFFu);
        EXPECT_EQ(rimColourToStored(c) >> 24, 0u);
        EXPECT_EQ(colourFromStored(armColourToStored(c)), c);
        EXPECT_EQ(colourFromStored(rimColourToStored(c)), c);
    }
    EXPECT_EQ(colourFromStored(0x12345678), (Rgb{0x34, 0x56, 0x78}));
}

TEST(Conversions, FloatPositionsRoundAsShown) {
    // The helmet's shown value is the stored float times 100, rounded with ties to even, and a NaN
    // reads as 0.
    EXPECT_EQ(helmetFromStored(helmetToStored(-26)), -26);
    EXPECT_EQ(helmetFromStored(0.125f), 12); // 12.5 ties to even
    EXPECT_EQ(helmetFromStored(0.135f), 14); // 13.5 ties to even
    // Wheel values keep a fraction, so these checks compare doubles; -4.4 must survive the round
    // trip.
    EXPECT_DOUBLE_EQ(wheelFromStored(wheelToStored(-4.4)), -4.4);
    EXPECT_DOUBLE_EQ(wheelFromStored(0.0123f), 2.5);
    EXPECT_EQ(helmetFromStored(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Conversions, CockpitFloatsRoundTrip) {
    // The first three stored floats feed DB and the last three feed SW; -0.006 reads as -0.6 in
    // slot 0 of both. Storing the shown set again must give every float back within float
    // precision.
    const float stored[6] = {-0.006f, 0.05f, -0.005f, -0.006f, 0.03f, -0.45f};
    CockpitSet shown;
    cockpitFromStored(stored, shown);
    EXPECT_DOUBLE_EQ(shown.DB[0], -0.6);
    EXPECT_DOUBLE_EQ(shown.DB[1], 62.5);
    EXPECT_DOUBLE_EQ(shown.DB[2], 13);
    EXPECT_DOUBLE_EQ(shown.SW[0], -0.6);
    EXPECT_DOUBLE_EQ(shown.SW[1], 45);
    EXPECT_DOUBLE_EQ(shown.SW[2], 3);
    float back[6];
    cockpitToStored(shown, back);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(back[i], stored[i]) << i;
}

TEST(Conversions, FixedWidthNames) {
    // Reading a name drops every NUL, even one between letters, so "ab\0cd" joins to "abcd";
    // writing pads with NULs to exactly the field width.
    EXPECT_EQ(nameFromField(std::string("ab\0cd\0\0\0", 8)), "abcd");
    EXPECT_EQ(nameToField("bmw", 5), std::string("bmw\0\0", 5));
    EXPECT_EQ(nameToField("abcdefghijklm", 13), "abcdefghijklm");
    // A name longer than its field is cut, never run into the next field.
    EXPECT_EQ(nameToField("abcdefghijklmnop", 13), "abcdefghijklm");
    // A carshape field is read up to its NUL padding and recased with the first letter upper and
    // the rest lower, so "McLAREN" reads "Mclaren".
    EXPECT_EQ(carshapeFromField(std::string("Ferrari") + std::string(25, '\0')), "Ferrari");
    EXPECT_EQ(carshapeFromField("McLAREN"), "Mclaren");
    EXPECT_EQ(carshapeFromField(std::string(32, '\0')), "");
}

TEST(Conversions, CameraFieldNumbers) {
    TeamSet set;
    // Field numbers 116 and 126 read these two team values rather than a cell of the TCam record.
    set.teams[0].TC = {-62, 63};
    struct Case {
        int n, record, position;
    } cases[] = {{105, kCockpitRecord, CamX},
                 {115, kCockpitRecord, CamY},
                 {125, kCockpitRecord, CamZ},
                 {195, kCockpitRecord, CamWheelsFront},
                 {106, kTCamRecord, CamX},
                 {136, kTCamRecord, CamDir},
                 {1, 1, CamX},
                 {21, 1, CamZ},
                 {10, 10, CamX},
                 {100, 10, CamWheelsFront},
                 {11, 1, CamY}};
    // Each case writes 1000 + n, a value unique to its number, so a write landing in the wrong
    // record or position fails the stored-cell check. The cases 1, 11 and 21 show the tens digit
    // choosing the position within record 1.
    for (const Case& c : cases) {
        ASSERT_TRUE(setCameraField(set, c.n, 1000 + c.n)) << c.n;
        EXPECT_EQ(set.cameras.records[c.record].v[c.position], 1000 + c.n) << c.n;
        int v = 0;
        ASSERT_TRUE(cameraField(set, c.n, v));
        EXPECT_EQ(v, 1000 + c.n);
    }
    int v = 0;
    EXPECT_TRUE(cameraField(set, 116, v));
    EXPECT_EQ(v, -62);
    EXPECT_TRUE(cameraField(set, 126, v));
    EXPECT_EQ(v, 63);
    TeamSet before = set;
    // Writing 116 is accepted, yet it changes neither the TCam record nor team 0's TC, so a caller
    // sees success with no effect.
    EXPECT_TRUE(setCameraField(set, 116, 5)); // does not exist: nothing changes
    EXPECT_EQ(set.cameras.records[kTCamRecord].v, before.cameras.records[kTCamRecord].v);
    EXPECT_EQ(set.teams[0].TC, before.teams[0].TC);
    // Numbers next to valid ones, such as 104 and 107 around 105 and 106, must be refused, as must
    // negative and out-of-range numbers.
    for (int bad : {0, 101, 102, 103, 104, 107, 114, 200, -5})
        EXPECT_FALSE(cameraField(set, bad, v)) << bad;
}
