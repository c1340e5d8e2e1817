// A text label. A label placed by the layout (not made from a template) announces every change of
// its text in the trace, as {"ev":"text","path":…,"text":…}.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace lockstep {

enum class TextAlign { Left, Center, Right };

class Label : public Component {
  public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    float FontSize = 32;
    Color Tint{0, 0, 0, 1};
    TextAlign Align = TextAlign::Center;
    // Wrap to the node's width; otherwise one line.
    bool Wrap = false;
    // A line wider than the node is shown cut with a trailing ellipsis; the text stays whole.
    bool Ellipsis = false;
    bool Bold = false;
    // Set by the text field whose text this shows: a line wider than the node shows its end,
    // where typing goes, cut at the node's edge; with Caret, a bar after the text marks where the
    // next letter lands, even before the first.
    bool KeepEnd = false;
    bool Caret = false;

  private:
    std::string _text;
};

}  // namespace lockstep
