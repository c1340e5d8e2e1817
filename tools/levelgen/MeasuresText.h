// A level's measures as one line of text for a reviewer.
#pragma once

#include <string>

#include "puzzle/LevelMeasures.h"

namespace lockstep {

// As in "par 9, 2 shortest, traps 31% of 52, kinds wall,left", with "unwinnable" for the par,
// and after the kinds what fails the generator's constraints: "idle gap", "order-dependent 3",
// "stray walls 2".
std::string MeasuresText(const LevelMeasures& measures);

}  // namespace lockstep
