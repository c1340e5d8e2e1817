// Wires the game into a scene built from the layout: the registry, the managers and the screens.
#pragma once

#include "platform/layout/Layout.h"

namespace lockstep {

class Backend;
class Engine;

// The component kinds the game's templates carry ("Block", "Hero"); call before loading a layout.
void RegisterGameKinds();

// Builds the layout's screens under the scene's root and attaches the managers and the player's
// data to a node of their own: everything one game keeps, gone with the scene. The layout is
// shared with the asset catalogue; the player's data goes through `client`, when there is one,
// and the engine's device services.
void BuildGameScene(Engine& engine, const Layout& layout, Backend* client = nullptr);

}  // namespace lockstep
