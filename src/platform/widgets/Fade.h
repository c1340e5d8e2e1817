// Tweens of the alpha of a picture's or a label's colour.
#pragma once

#include <memory>

#include "platform/tween/Tweens.h"

namespace lockstep {

class Image;
class Label;

std::shared_ptr<Tween> FadeTo(Image& image, float alpha, double duration);
std::shared_ptr<Tween> FadeTo(Label& label, float alpha, double duration);

}  // namespace lockstep
