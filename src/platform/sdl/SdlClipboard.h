// The desktop's clipboard through SDL; it needs SDL's video started (the window does that).
#pragma once

#include "platform/engine/Clipboard.h"

namespace lockstep {

class SdlClipboard : public Clipboard {
  public:
    std::string GetText() const override;
    void SetText(const std::string& text) override;
};

}  // namespace lockstep
