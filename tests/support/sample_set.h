// A TeamSet with a distinct, plausible value in every field, so a test sees
// which values an operation moved, kept or lost.
#pragma once

#include "model/team_set.h"

namespace pitwright::test {

TeamSet sampleTeamSet();

} // namespace pitwright::test
