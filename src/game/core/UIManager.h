// The registry of screens.
#pragma once

#include "platform/scene/Component.h"

namespace lockstep {

// Keeps one pointer for each screen declared below. Since pointers are all it holds, forward
// declarations suffice, and code that calls into a screen needs that screen's own header.
class UIHome;
class UIGame;
class UICommonTips;
class UISetting;
class UILoading;
class UIGuide;
class UIEditorLevel;
class UICommonTextField;
class UIPopTips;
class UISplash;

// Each pointer starts null and nothing in this class fills or deletes it, so a reader must reckon
// with a screen that is not there yet.
class UIManager : public Component {
  public:
    // Qualified where a field carries its type's name.
    ::lockstep::UIHome* Home = nullptr;
    ::lockstep::UIGame* Game = nullptr;
    ::lockstep::UICommonTips* CommonTips = nullptr;
    ::lockstep::UISetting* Setting = nullptr;
    ::lockstep::UILoading* Loading = nullptr;
    ::lockstep::UIGuide* Guide = nullptr;
    ::lockstep::UIEditorLevel* EditorLevel = nullptr;
    ::lockstep::UICommonTextField* CommonTextField = nullptr;
    ::lockstep::UIPopTips* PopTips = nullptr;
    ::lockstep::UISplash* UISplash = nullptr;
};

}  // namespace lockstep
