/*
 * Binds the level label and both board containers by name, after the base screen's own creation.
 */
#include "ui/UIGame.h"

#include "platform/Label.h"

namespace lockstep {

void UIGame::OnCreate() {
    UIScreen::OnCreate();
    CurLevelText = &PartOf<Label>("CurLevelText");
    BlackMap = &Part("BlackMap");
    WhiteMap = &Part("WhiteMap");
}

}  // namespace lockstep
