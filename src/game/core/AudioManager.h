// Background music and one-shot effects through the platform's audio output.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace lockstep {

class AudioManager : public Component {
  public:
    // Plays the named effect once over whatever plays; a name without a clip plays nothing and
    // reports nothing.
    void PlaySound(const std::string& name);
    // Volumes from 0 (silent) to 1 (full), heard at once; nothing is saved here.
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    float SoundVolume() const { return _soundVolume; }
    // The layout's music, looping; nothing when the layout names none.
    void PlayMusic();
    void StopMusic();

    // The stored volumes, then the music; after every component was created, so the stores
    // the volumes come from are attached.
    void OnStart() override;

  private:
    float _musicVolume = 1;
    float _soundVolume = 1;
};

// The click every button of a screen or dialog makes, through the registry's AudioManager.
void PlayButtonSound();

}  // namespace lockstep
