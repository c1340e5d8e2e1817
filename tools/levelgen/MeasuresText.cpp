/*
 * Joins the measures in a fixed order: par, shortest solutions, traps and kinds appear for every
 * level, while idle kinds, order-dependent swipes and stray walls are added only when there are
 * some.
 */
#include "levelgen/MeasuresText.h"

#include <cmath>

#include "levelgen/KindNames.h"

namespace lockstep {

std::string MeasuresText(const LevelMeasures& m) {
    std::string text = m.Par ? "par " + std::to_string(*m.Par) : "unwinnable";
    text += ", " + std::to_string(m.ShortestSolutions) + " shortest";
    // The share is a fraction, rounded to a whole percent: 0.308 prints as 31%.
    text += ", traps " + std::to_string(std::lround(100 * m.TrapShare())) + "% of " +
            std::to_string(m.States);
    text += ", kinds " + KindList(m.Kinds);
    if (!m.IdleKinds.empty()) text += ", idle " + KindList(m.IdleKinds);
    if (m.OrderDependentSwipes > 0)
        text += ", order-dependent " + std::to_string(m.OrderDependentSwipes);
    if (!m.StrayWalls.empty()) text += ", stray walls " + std::to_string(m.StrayWalls.size());
    return text;
}

}  // namespace lockstep
