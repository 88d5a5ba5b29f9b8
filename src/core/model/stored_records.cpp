/*
 * Reads and writes the helmet, external steering wheel and T-cam position records, each stored Z
 * first and Y second, while the YZ values returned and taken hold Y first. cameraRecordAsWritten
 * gives a camera record as it goes out, with the T-cam's Y and Z taken from team 0.
 */
#include "model/stored_records.h"

#include "model/conversions.h"

namespace pitwright {

YZ<int> readHelmetRecord(ByteReader& r) {
    float z = r.f32("helmet position");
    float y = r.f32("helmet position");
    // The stored order is Z then Y, so the second value read becomes y.
    return {helmetFromStored(y), helmetFromStored(z)};
}

void putHelmetRecord(std::vector<std::uint8_t>& out, YZ<int> hp) {
    putF32(out, helmetToStored(hp.z));
    putF32(out, helmetToStored(hp.y));
}

YZ<double> readWheelRecord(ByteReader& r) {
    float z = r.f32("steering wheel position");
    float y = r.f32("steering wheel position");
    return {wheelFromStored(y), wheelFromStored(z)};
}

void putWheelRecord(std::vector<std::uint8_t>& out, YZ<double> ew) {
    putF32(out, wheelToStored(ew.z));
    putF32(out, wheelToStored(ew.y));
}

YZ<int> readTCamRecord(ByteReader& r) {
    std::int16_t first = r.i16("T-cam position");
    std::int16_t second = r.i16("T-cam position");
    // The first 16-bit value is the Z form and the second the Y form, each with its own
    // conversion.
    return {tcYFromStored(second), tcZFromStored(first)};
}

void putTCamRecord(std::vector<std::uint8_t>& out, YZ<int> tc) {
    putU16(out, static_cast<std::uint16_t>(tcZToStored(tc.z)));
    putU16(out, static_cast<std::uint16_t>(tcYToStored(tc.y)));
}

CameraRecord cameraRecordAsWritten(const TeamSet& set, int record) {
    CameraRecord out = set.cameras.records[static_cast<std::size_t>(record)];
    // Record 11 is the T-cam record; its Y and Z follow team 0's T-cam position, not the camera
    // array.
    if (record == kTCamRecord) {
        out.v[CamY] = set.teams[0].TC.y;
        out.v[CamZ] = set.teams[0].TC.z;
    }
    return out;
}

} // namespace pitwright
