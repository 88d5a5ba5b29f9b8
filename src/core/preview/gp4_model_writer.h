// Our own .gp4 model writer, the inverse of parseGp4Model: used for the demo
// game's models and for test and fuzz fixtures.
#pragma once

#include "io/file_io.h"
#include "preview/gp4_model.h"

namespace pitwright {

// How many records to place in the parts of a model that the parser reads
// past, so fixtures can exercise every skipped record. Their bytes are filler.
struct Gp4Filler {
    int version7Records = 0;    // 80-byte records after the materials (version 7)
    int namedRecords = 0;       // (int32, name, 72 bytes) records (versions above 4)
    int postTextureRecords = 0; // (name, 64 bytes, 76 or 80 bytes) after the textures
    int objectRecords = 0;      // per object: (int32, n, n int32) records at its end
};

// Writes model in the layout of model.version. The writer does not enforce
// the parser's limits (tests build hostile models with it); it refuses only
// what cannot be stored at all: a name holding a double quote, a version
// outside 0..9, or a negative filler count (std::invalid_argument).
Bytes writeGp4Model(const Gp4Model& model, const Gp4Filler& filler = {});

} // namespace pitwright
