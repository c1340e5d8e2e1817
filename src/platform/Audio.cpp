/*
 * Passes music and effect calls on to an audio device and emits a trace event for what it passed.
 * The remembered volume and playing flag let a repeated volume or stop end early, with neither a
 * device call nor an event.
 */
#include "platform/Audio.h"

#include "platform/Trace.h"

#include <cmath>

namespace lockstep {

namespace {
// Volumes are floats; four decimals keep 0.8 from reading 0.800000011920929 in the trace.
double Readable(float volume) { return std::round(static_cast<double>(volume) * 1e4) / 1e4; }
}  // namespace

void TracedAudio::Announce() {
    _trace.Emit("music", {{"volume", Readable(_volume)}, {"playing", _playing}});
}

void TracedAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
    _playing = true;
    _volume = volume;
    _device->PlayMusic(clip, loop, volume);
    Announce();
}

void TracedAudio::SetMusicVolume(float volume) {
    if (volume == _volume) return;
    _volume = volume;
    _device->SetMusicVolume(volume);
    Announce();
}

void TracedAudio::StopMusic() {
    if (!_playing) return;
    // The volume is kept, so the event after a stop still carries the last one, with playing
    // false.
    _playing = false;
    _device->StopMusic();
    Announce();
}

void TracedAudio::PlayEffect(const std::string& clip, float volume) {
    _device->PlayEffect(clip, volume);
    _trace.Emit("sound", {{"name", clip}, {"volume", Readable(volume)}});
}

}  // namespace lockstep
