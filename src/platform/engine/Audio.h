// Sound output: looping music and overlapping one-shot effects, clips by name. The game talks to
// a TracedAudio, which announces what a player would hear in the trace and passes it on to the
// device (or to nothing, headless).
#pragma once

#include <string>

namespace lockstep {

class Trace;

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void PlayMusic(const std::string& clip, bool loop, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    // Plays over whatever else is playing.
    virtual void PlayEffect(const std::string& clip, float volume) = 0;
};

class SilentAudio : public AudioOutput {
  public:
    void PlayMusic(const std::string&, bool, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    void PlayEffect(const std::string&, float) override {}
};

// Emits {"ev":"sound","name","volume"} for each effect and {"ev":"music","volume","playing"}
// when the music starts, stops or changes volume.
class TracedAudio : public AudioOutput {
  public:
    explicit TracedAudio(Trace& trace) : _trace(trace) {}
    // Where the sound goes; none: nowhere.
    void SetDevice(AudioOutput* device) { _device = device ? device : &_silence; }

    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void PlayEffect(const std::string& clip, float volume) override;

    bool MusicPlaying() const { return _playing; }
    float MusicVolume() const { return _volume; }

  private:
    void Announce();
    SilentAudio _silence;
    AudioOutput* _device = &_silence;
    Trace& _trace;
    bool _playing = false;
    float _volume = 1;
};

}  // namespace lockstep
