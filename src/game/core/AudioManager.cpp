/*
 * Keeps the two volumes within range and passes them to the engine's audio output. Music and
 * effects are skipped when the asset manager is absent or has no clip for them.
 */
#include "game/core/AudioManager.h"

#include <algorithm>

#include "game/core/AssetManager.h"
#include "game/core/Const.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/engine/Engine.h"

namespace lockstep {

namespace {
// A hand-edited preferences file may hold any number; the players take only 0 to 1.
float Volume(float value) {
    // For example, 1.7 becomes 1 and -0.2 becomes 0.
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

void AudioManager::OnStart() {
    const PlayerData& player = *Managers::Instance()->PlayerData;
    // Both volumes are read before the music starts, so it begins at the stored level.
    _musicVolume = Volume(player.GetMusicValue());
    _soundVolume = Volume(player.GetSoundValue());
    PlayMusic();
}

void AudioManager::PlaySound(const std::string& name) {
    const auto* assets = Managers::Instance()->AssetManager;
    if (!assets || !assets->AudioDict().contains(name)) return;
    GetEngine().Audio().PlayEffect(name, _soundVolume);
}

void AudioManager::SetMusicVolume(float value) {
    _musicVolume = Volume(value);
    GetEngine().Audio().SetMusicVolume(_musicVolume);
}

void AudioManager::SetSoundVolume(float value) {
    // Nothing is sent to the output here; the next PlaySound passes the new value along.
    _soundVolume = Volume(value);
}

void AudioManager::PlayMusic() {
    const auto* assets = Managers::Instance()->AssetManager;
    if (!assets || !assets->HasMusic()) return;
    GetEngine().Audio().PlayMusic(AssetManager::MusicClip, true, _musicVolume);
}

void AudioManager::StopMusic() {
    GetEngine().Audio().StopMusic();
}

void PlayButtonSound() {
    Managers::Instance()->AudioManager->PlaySound(Const::UIButtonSound);
}

}  // namespace lockstep
