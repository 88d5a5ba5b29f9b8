/*
 * Paints the demo game's driver portraits and team grid-car pictures from the default team
 * colours, car numbers and team names. It writes them as GPI files under the fixed image name of
 * each slot into the game's menu images folder. Each picture is drawn in memory with the picture
 * writer's calls, then encoded and saved atomically. writeDemoCamTextures fills a CamTextures
 * folder with the pictures of the demo models' textures.
 */
#include "demo/demo_game.h"

#include "demo/demo_models.h"
#include "game/team_images.h"
#include "model/defaults.h"
#include "preview/camtextures.h"
#include "preview/picture_writer.h"

#include <string>

namespace pitwright::demo {

namespace {

Colour teamColour(int team) {
    const Rgb c = Defaults::AC[static_cast<std::size_t>(team)];
    return {c.r, c.g, c.b, 255};
}

Colour darker(Colour c) {
    // Each channel drops to a third, for example 200 to 66.
    return {static_cast<std::uint8_t>(c.r / 3), static_cast<std::uint8_t>(c.g / 3),
            static_cast<std::uint8_t>(c.b / 3), 255};
}

// Dark text on light team colours, light text on dark ones.
Colour textOn(Colour c) {
    // A weighted brightness with weights 3, 6 and 1 (at most 2550): pure yellow scores 2295 and
    // gets dark text, pure red scores 765 and gets light text.
    return c.r * 3 + c.g * 6 + c.b > 1400 ? Colour{20, 20, 20, 255} : Colour{245, 245, 245, 255};
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A portrait: the driver's number large on the team colour, the team's
// name below it.
Picture portrait(int driver) {
    // Drivers come two to a team: drivers 0 and 1 drive for team 0.
    const int team = driver / 2;
    const Colour colour = teamColour(team);
    Picture p = makePicture(kPortraitWidth, kPortraitHeight, PixelFormat::Rgb, colour);
    drawVerticalGradient(p, colour, darker(colour));
    const std::string number = std::to_string(Defaults::NB[static_cast<std::size_t>(driver)]);
    const Colour ink = textOn(colour);
    // Centred on x 128 by subtracting half the text's width at size 16.
    drawBlockText(p, 128 - blockTextWidth(number, 16) / 2, 48, number, 16, ink);
    const std::string name = upper(Defaults::TeamNames[static_cast<std::size_t>(team)]);
    // A dark strip 40 rows tall from y 192 sits behind the team name.
    fillRect(p, 0, 192, kPortraitWidth, 40, {20, 20, 20, 255});
    drawBlockText(p, 128 - blockTextWidth(name, 5) / 2, 200, name, 5, {245, 245, 245, 255});
    return p;
}

// A grid car: the car seen from above in the team colour, its team's
// number painted on the body.
Picture gridCar(int team) {
    const Colour colour = teamColour(team);
    Picture p = makePicture(kGridCarWidth, kGridCarHeight, PixelFormat::Rgb, {62, 62, 66, 255});
    // A light line along the top two rows.
    fillRect(p, 0, 0, kGridCarWidth, 2, {240, 240, 240, 255});
    fillRect(p, 30, 16, 140, 17, colour);        // body
    fillRect(p, 170, 21, 22, 7, colour);         // nose
    fillRect(p, 16, 8, 12, 33, darker(colour));  // rear wing
    fillRect(p, 184, 12, 8, 25, darker(colour)); // front wing
    // Four wheels, at x 44 and 140 and y 4 and 34.
    for (int x : {44, 140})
        for (int y : {4, 34})
            fillRect(p, x, y, 22, 11, {15, 15, 15, 255}); // wheels
    // The painted number is the team index plus 1, not a driver's number.
    const std::string number = std::to_string(team + 1);
    drawBlockText(p, 100 - blockTextWidth(number, 3) / 2, 17, number, 3, textOn(colour));
    return p;
}

} // namespace

void writeDemoPictures(const fs::path& gameDir) {
    // The folder is created before any picture is saved; an existing folder is no error.
    const fs::path folder = gameDir / "MenuData" / "PC" / "GP2001" / "images";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw FileError(displayName(folder), "cannot be created: " + ec.message());
    // Each picture's file name comes from the fixed image name of its driver or team slot.
    for (int d = 0; d < kDriverCount; ++d)
        saveFileAtomically(folder / gpiFileName(kFixedImageNames[driverImageSlot(d)]),
                           encodeGpi(portrait(d)));
    for (int t = 0; t < kTeamCount; ++t)
        saveFileAtomically(folder / gpiFileName(kFixedImageNames[teamImageSlot(t)]),
                           encodeGpi(gridCar(t)));
}

void writeDemoCamTextures(const fs::path& dir) {
    writeCamTextures(dir, demoTextureNames());
}

} // namespace pitwright::demo
