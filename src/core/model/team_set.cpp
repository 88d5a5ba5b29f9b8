/*
 * Maps window field numbers onto camera record values. resolve splits a number into a record and a
 * stored position, and cameraField and setCameraField read or write that value. Fields 116 and 126
 * are tied to team 0's T-cam position instead.
 */
#include "model/team_set.h"

namespace pitwright {

namespace {

// Field column to stored position: Y (1) is stored at 2, Z (2) at 1.
int storedPosition(int column) {
    if (column == 1)
        return CamY;
    if (column == 2)
        return CamZ;
    return column;
}

struct FieldRef {
    // A record of -1 means the number names no camera value.
    int record = -1;
    int position = -1;
};

FieldRef resolve(int n) {
    static constexpr int kBases[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 105, 106};
    for (int base : kBases) {
        // Bases are tried in order. For example, 105 first matches base 5 with column 10, which
        // the column check skips, so it falls to base 105, column 0: the cockpit's X. Likewise 23
        // gives base 3, column 2: record 3 at CamZ.
        if (n < base || (n - base) % 10 != 0)
            continue;
        int column = (n - base) / 10;
        if (column >= kCameraValueCount)
            continue;
        int record = base <= 10 ? base : (base == 105 ? kCockpitRecord : kTCamRecord);
        return {record, storedPosition(column)};
    }
    return {};
}

} // namespace

bool cameraField(const TeamSet& set, int n, int& value) {
    if (n == 116) {
        value = set.teams[0].TC.y;
        return true;
    }
    if (n == 126) {
        value = set.teams[0].TC.z;
        return true;
    }
    FieldRef ref = resolve(n);
    if (ref.record < 0)
        return false;
    value = set.cameras.records[ref.record].v[ref.position];
    return true;
}

bool setCameraField(TeamSet& set, int n, int value) {
    // These fields are accepted but not stored, since their values come from team 0.
    if (n == 116 || n == 126)
        return true;
    FieldRef ref = resolve(n);
    if (ref.record < 0)
        return false;
    set.cameras.records[ref.record].v[ref.position] = value;
    return true;
}

} // namespace pitwright
