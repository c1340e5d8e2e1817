// Wires the game into a scene built from the layout: the registry, the managers and the screens.
#pragma once

#include "platform/layout/Layout.h"

namespace lockstep {

class Engine;

// The component kinds the game's templates carry ("Block", "Hero"); call before loading a layout.
void RegisterGameKinds();

// Builds the layout's screens under the scene's root and attaches the managers to a node of
// their own. The layout is shared with the asset catalogue.
void BuildGameScene(Engine& engine, const Layout& layout);

}  // namespace lockstep
