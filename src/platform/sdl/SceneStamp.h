// A fingerprint of everything the renderer reads from a scene: which nodes show, where, turned
// and clipped how, and the sprites, colours and texts they show. Two equal stamps draw the same
// picture, so a frame whose stamp did not change needs no drawing. Fields are public in the scene,
// so no setter could raise a flag; a walk of the drawn tree costs microseconds against the
// milliseconds of a drawn frame.
#pragma once

#include <cstdint>

namespace lockstep {

class Scene;

uint64_t SceneStamp(const Scene& scene);

}  // namespace lockstep
