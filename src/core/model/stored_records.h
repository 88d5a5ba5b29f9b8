// The per-team position records as the executable and team files both store
// them: helmet and external steering wheel as float Z then float Y, T-cam as
// the 16-bit Z form then the Y form. One reader and writer for each.
#pragma once

#include "io/byte_reader.h"
#include "model/team_set.h"

namespace pitwright {

YZ<int> readHelmetRecord(ByteReader& r);
void putHelmetRecord(std::vector<std::uint8_t>& out, YZ<int> hp);
YZ<double> readWheelRecord(ByteReader& r);
void putWheelRecord(std::vector<std::uint8_t>& out, YZ<double> ew);
YZ<int> readTCamRecord(ByteReader& r);
void putTCamRecord(std::vector<std::uint8_t>& out, YZ<int> tc);

// A camera record as it is written out: the T-Cam's Y and Z are team 0's
// T-cam position, whatever the record itself holds.
CameraRecord cameraRecordAsWritten(const TeamSet& set, int record);

} // namespace pitwright
