/*
 * Passes each sound request to the device and traces it, remembering the music's state so that
 * repeated volume changes and stops are dropped.
 */
#include "platform/engine/Audio.h"

#include "platform/base/Trace.h"

#include <cmath>

namespace lockstep {

void TracedAudio::Announce() {
    _trace.Emit("music", {{"volume", Trace::Readable(_volume)}, {"playing", _playing}});
}

void TracedAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
    _playing = true;
    _volume = volume;
    _device->PlayMusic(clip, loop, volume);
    Announce();
}

void TracedAudio::SetMusicVolume(float volume) {
    // Compared with the last volume, 1 at first, even while nothing plays: a second 0.5 reaches
    // neither device nor trace.
    if (volume == _volume) return;
    _volume = volume;
    _device->SetMusicVolume(volume);
    Announce();
}

void TracedAudio::StopMusic() {
    if (!_playing) return;
    _playing = false;
    _device->StopMusic();
    Announce();
}

void TracedAudio::PlayEffect(const std::string& clip, float volume) {
    _device->PlayEffect(clip, volume);
    _trace.Emit("sound", {{"name", clip}, {"volume", Trace::Readable(volume)}});
}

}  // namespace lockstep
