// Layouts that are small as written but not as built: placements that multiply are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/layout/Layout.h"
#include "platform/layout/LayoutPlacement.h"
#include "platform/scene/Node.h"

namespace lockstep {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// Each template places the next one twice, so the screen stands for 2^levels nodes.
json Doubling(int levels) {
    json templates = json::array();
    for (int i = 0; i < levels; ++i) {
        const std::string next = "T" + std::to_string(i + 1);
        templates.push_back(
            {{"name", "T" + std::to_string(i)},
             {"children", {{{"use", next}, {"name", "a"}}, {{"use", next}, {"name", "b"}}}}});
    }
    templates.push_back({{"name", "T" + std::to_string(levels)}});
    return {{"canvas", {750, 1334}},
            {"screens", {{{"name", "S"}, {"children", {{{"use", "T0"}, {"name", "x"}}}}}}},
            {"templates", templates}};
}

TEST(LayoutLimits, PlacementsThatMultiplyBeyondTheLimitAreRefused) {
    // 2^8 nodes build; 2^40 would never finish.
    Node root("Root");
    Layout::Parse(Doubling(8)).BuildScreens(root);
    try {
        Layout::Parse(Doubling(40));
        FAIL() << "a layout of 2^40 nodes was built";
    } catch (const LayoutError& e) {
        EXPECT_THAT(e.what(), HasSubstr("more than " + std::to_string(LayoutPlacer::MaxNodes) +
                                        " nodes with every placement expanded"));
    }
}

}  // namespace
}  // namespace lockstep
