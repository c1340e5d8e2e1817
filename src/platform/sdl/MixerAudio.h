// Sound on the audio device through SDL2_mixer: one music stream and overlapping effects.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Audio.h"

namespace lockstep {

class ErrorLog;

class MixerAudio : public AudioOutput {
  public:
    // Clips by name to files. Without an audio device the game goes on silently: the failure is
    // reported once.
    MixerAudio(std::map<std::string, std::filesystem::path> clips, ErrorLog& errors);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void PlayEffect(const std::string& clip, float volume) override;

  private:
    struct Device;
    std::unique_ptr<Device> _device;  // none when the device could not be opened
};

}  // namespace lockstep
