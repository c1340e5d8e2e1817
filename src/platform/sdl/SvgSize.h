// Makes an SVG document fill an exact pixel size, so a sprite stretched to a rectangle of another
// aspect is rasterised sharp at that size instead of scaled up afterwards.
#pragma once

#include <string>
#include <string_view>

namespace lockstep {

// The document with the root element's size set to `width` x `height` and its aspect released.
// A document whose root gives neither a view box nor a size in pixels comes back unchanged.
std::string SizeSvg(std::string_view svg, int width, int height);

}  // namespace lockstep
