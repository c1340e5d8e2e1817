// Easing curves: a remapping of a tween's progress t from [0, 1] to [0, 1].
#pragma once

namespace lockstep {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    OutQuart,
};

// What a tween uses when no curve is named: a gentle slow-down at the end, which reads as a
// physical slide for pieces and lists alike.
inline constexpr Ease DefaultEase = Ease::OutQuad;

constexpr double Evaluate(Ease ease, double t) {
    switch (ease) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::OutQuart: {
            const double u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::Linear:
            break;
    }
    return t;
}

}  // namespace lockstep
