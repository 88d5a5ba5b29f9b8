/*
 * Fills every camera value, team, driver, cockpit and TP field of a TeamSet with a formula of its
 * index. That way neighbouring records and fields hold different values.
 */
#include "support/sample_set.h"

#include <string>

namespace pitwright::test {

TeamSet sampleTeamSet() {
    TeamSet s;
    for (int k = 0; k < kCameraCount; ++k)
        for (int p = 0; p < kCameraValueCount; ++p)
            s.cameras.records[static_cast<std::size_t>(k)].v[static_cast<std::size_t>(p)] =
                (p >= CamDir && p <= CamRoll) ? (k * 13 + p * 7) % 170 - 85 : k * 10 + p - 40;
    s.cameras.chase = {-700, 180};
    for (int t = 0; t < kTeamCount; ++t) {
        TeamRecord& r = s.teams[static_cast<std::size_t>(t)];
        r.TN = "team " + std::to_string(t);
        r.EN = "engine " + std::to_string(t);
        r.Slot = "Shape" + std::to_string(t);
        r.PQ = 800 + t;
        r.PR = 780 + 2 * t;
        r.FA = 1000 + 100 * t;
        // CG alternates between 6 and 7 and TT between 0 and 1 with the team's parity.
        r.CG = 6 + t % 2;
        r.TT = t % 2;
        // The casts are needed because a non-constant int in braces would be a narrowing
        // conversion to a byte.
        r.AC = {static_cast<std::uint8_t>(10 + t), 20, static_cast<std::uint8_t>(200 - t)};
        r.RC = {30, static_cast<std::uint8_t>(40 + t), 50};
        r.HP = {-20 - t, t - 3};
        r.EW = {5.5 - t, -10.0 + t * 0.5};
        r.TC = {-60 - t, 60 + t};
    }
    for (int d = 0; d < kDriverCount; ++d) {
        DriverRecord& r = s.drivers[static_cast<std::size_t>(d)];
        r.NB = d + 1;
        r.DN = "driver " + std::to_string(d);
        r.QA = 15000 + 37 * d;
        r.RA = 15100 + 29 * d;
        r.QV = 100 + d;
        r.RV = 200 + d;
    }
    s.cockpit.SW = {-0.6, 45, 3.5};
    s.cockpit.DB = {0.4, 60.5, 13.2};
    s.TP = {70, 114, -23, -72, 114, -23, 70, -181, -23, -71, -181, -24};
    return s;
}

} // namespace pitwright::test
