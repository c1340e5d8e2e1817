// The list of cell kinds the editor's tools show, looked up by id.
#include <gtest/gtest.h>

#include "game/core/BlockListAsset.h"

namespace lockstep {
namespace {

TEST(BlockListAsset, TheFirstItemWithTheIdWinsAndAnUnknownIdGivesNothing) {
    const BlockListAsset list{
        {{2, "Road", "Black_Road"}, {1, "Wall", "Black_Wall"}, {2, "Other road", "White_Road"}}};
    ASSERT_NE(list.GetBlockItem(2), nullptr);
    EXPECT_EQ(list.GetBlockItem(2)->Des, "Road");
    EXPECT_EQ(list.GetBlockItem(1)->Sprite, "Black_Wall");
    EXPECT_EQ(list.GetBlockItem(7), nullptr);
}

}  // namespace
}  // namespace lockstep
