// A layout file: refused with the documented error, or built into screens as the game builds
// them at start.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/layout/Layout.h"
#include "platform/scene/Node.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game's own kinds, as it registers them; what they build is the game's, not the
    // reader's, and none takes properties.
    for (const char* kind : {"Block", "Hero", "LevelItem", "EditorBlock", "EditorLevelItem",
                             "UIPopItem", "DragScrollViewCheck"})
        lockstep::Layout::RegisterKind(kind, [](lockstep::Node&, lockstep::LayoutProps&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    const auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return -1;
    try {
        const Layout layout = Layout::Parse(doc);
        Node root("Root");
        layout.BuildScreens(root);
    } catch (const LayoutError&) {
    }
    return 0;
}
