// The list of cell kinds with a description and a sprite each, as the editor's tools show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lockstep {

struct BlockItem {
    int32_t ItemID = 0;
    std::string Des;
    std::string Sprite;
};

struct BlockListAsset {
    std::vector<BlockItem> ItemList;

    // The first item in list order with this id, or none.
    const BlockItem* GetBlockItem(int id) const {
        for (const BlockItem& item : ItemList)
            if (item.ItemID == id) return &item;
        return nullptr;
    }
};

}  // namespace lockstep
