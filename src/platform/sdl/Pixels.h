// A drawn picture in memory: 8-bit RGBA, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace lockstep {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba, Rgba) = default;
};

struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Data;  // 4 bytes a pixel

    Rgba At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
        return {Data[i], Data[i + 1], Data[i + 2], Data[i + 3]};
    }
};

}  // namespace lockstep
