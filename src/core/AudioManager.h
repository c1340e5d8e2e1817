// Background music and one-shot effects through the platform's audio output.
#pragma once

#include <string>

#include "platform/Component.h"

namespace lockstep {

class AudioManager : public Component {
  public:
    // Plays the named effect once over whatever plays; a name without a clip plays nothing and
    // reports nothing.
    void PlaySound(const std::string& name);
    void SetSoundVolume(float value) { _soundVolume = value; }
    float SoundVolume() const { return _soundVolume; }

  private:
    float _soundVolume = 1;
};

// The click every button of a screen or dialog makes, through the registry's AudioManager.
void PlayButtonSound();

}  // namespace lockstep
