/*
 * Fades an image or a label by tweening the alpha of its Tint alone, so the other colour channels
 * can change meanwhile. The lambdas refer to the widget itself, which must therefore outlive the
 * tween.
 */
#include "platform/widgets/Fade.h"

#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

std::shared_ptr<Tween> FadeTo(Image& image, float alpha, double duration) {
    return std::make_shared<ValueTween<float>>([&image] { return image.Tint.a; },
                                               [&image](float a) { image.Tint.a = a; }, alpha,
                                               duration);
}

std::shared_ptr<Tween> FadeTo(Label& label, float alpha, double duration) {
    return std::make_shared<ValueTween<float>>([&label] { return label.Tint.a; },
                                               [&label](float a) { label.Tint.a = a; }, alpha,
                                               duration);
}

}  // namespace lockstep
