// Sound on the audio device through SDL2_mixer: one music stream and overlapping effects. The
// device sleeps (closed with SDL's audio, so their threads stop waking the process) while nothing
// can be heard: the music muted, or the window out of sight, and no effect playing. The music then
// resumes where it left off.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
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

    // Once a frame: pauses the music while it cannot be heard, and lets the device sleep once
    // nothing has played for a moment. Returns the seconds after which it wants to be called
    // again even if no frame comes (to put the device to sleep), or a negative number when it
    // can wait for the next frame however late.
    double Settle(bool windowVisible);

  private:
    struct Device;
    bool MusicHeard() const;
    void Wake();
    void Sleep();
    void Close();
    void StartMusic();
    std::filesystem::path File(const std::string& clip);
    void Report(const std::string& clip, const std::string& message);

    std::map<std::string, std::filesystem::path> _files;
    ErrorLog& _errors;
    std::set<std::string> _reported;  // clips that failed to load, reported once each
    bool _usable = true;              // false: the device failed to open, silence for the run
    std::unique_ptr<Device> _device;  // none while asleep
    std::string _music;               // empty: no music wanted
    bool _loop = false;
    float _volume = 1;
    double _position = 0;  // seconds into the music where it resumes
    bool _visible = true;
    uint64_t _silentSince = 0;
};

}  // namespace lockstep
