// How a won attempt is rated against the level's par, its shortest solution.
#pragma once

namespace lockstep {

inline constexpr int MaxStars = 3;

// 3 at par or better, 2 up to par + ceil(par / 2), else 1; an attempt helped by a hint earns 1 at
// most, so a hint never buys the best rating.
constexpr int StarsFor(int moves, int par, bool hinted) {
    const int stars = moves <= par ? 3 : moves <= par + (par + 1) / 2 ? 2 : 1;
    return hinted ? 1 : stars;
}

}  // namespace lockstep
