// Cutting one line of text to a width, so that a long name ends in an ellipsis instead of running
// out of its place.
#pragma once

#include <string>
#include <string_view>

#include "LineBreak.h"

namespace lockstep {

// `text` itself when it fits in `maxWidth` pixels; otherwise its longest start of whole code
// points that fits with a trailing "…" (spaces before the "…" dropped), or the "…" alone.
std::string CutWithEllipsis(std::string_view text, int maxWidth, const MeasureText& measure);

}  // namespace lockstep
