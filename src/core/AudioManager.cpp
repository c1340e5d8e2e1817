/*
 * Plays an effect at the current volume if the asset manager lists its name; without an asset
 * manager the request is dropped. The button click takes the same path.
 */
#include "core/AudioManager.h"

#include "core/AssetManager.h"
#include "core/Const.h"
#include "core/Managers.h"
#include "platform/Engine.h"

namespace lockstep {

void AudioManager::PlaySound(const std::string& name) {
    const auto* assets = Managers::Instance()->AssetManager;
    if (!assets || !assets->AudioDict().contains(name)) return;
    GetEngine().Audio().PlayEffect(name, _soundVolume);
}

void PlayButtonSound() {
    Managers::Instance()->AudioManager->PlaySound(Const::UIButtonSound);
}

}  // namespace lockstep
