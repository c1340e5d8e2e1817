#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// Enough voices for a burst of moves, bumps and clicks to overlap without cutting each other off.
constexpr int Voices = 16;
// Silence this long puts the device to sleep; shorter would reopen it between two clicks.
constexpr uint64_t SleepAfterMs = 2000;

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

// The open device and what was loaded for it; closing it frees them.
struct MixerAudio::Device {
    std::map<std::string, Mix_Chunk*> effects;
    Mix_Music* music = nullptr;

    ~Device() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        for (auto& [name, chunk] : effects)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
};

MixerAudio::MixerAudio(std::map<std::string, std::filesystem::path> clips, ErrorLog& errors)
    : _files(std::move(clips)), _errors(errors) {
    Mix_Init(MIX_INIT_OGG);
    Wake();
    // Nothing plays yet: the device sleeps until something is to be heard.
    _silentSince = SDL_GetTicks64();
}

MixerAudio::~MixerAudio() {
    Close();
    Mix_Quit();
}

std::filesystem::path MixerAudio::File(const std::string& clip) {
    const auto it = _files.find(clip);
    if (it != _files.end()) return it->second;
    Report(clip, "no sound file is named " + clip);
    return {};
}

void MixerAudio::Report(const std::string& clip, const std::string& message) {
    if (_reported.insert(clip).second) _errors.Report(message);
}

bool MixerAudio::MusicHeard() const {
    return !_music.empty() && _volume > 0 && _visible;
}

void MixerAudio::Wake() {
    if (_device || !_usable) return;
    // Started with the device and stopped with it: SDL's audio watches for plugged-in devices
    // on a thread of its own, which would wake the process ten times a second.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _errors.Report(std::string("no sound: ") + SDL_GetError());
        _usable = false;
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _errors.Report(std::string("no sound: ") + Mix_GetError());
        _usable = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Voices);
    _device = std::make_unique<Device>();
    _silentSince = SDL_GetTicks64();
    if (!_music.empty()) StartMusic();
}

void MixerAudio::Sleep() {
    if (!_device) return;
    if (_device->music) {
        if (!Mix_PlayingMusic()) {
            _music.clear();  // played to its end
        } else {
            const double at = Mix_GetMusicPosition(_device->music);
            _position = at > 0 ? at : 0;
        }
    }
    Close();
}

void MixerAudio::Close() {
    if (!_device) return;
    _device.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::StartMusic() {
    Device& d = *_device;
    if (d.music) {
        Mix_HaltMusic();
        Mix_FreeMusic(d.music);
        d.music = nullptr;
    }
    const auto file = File(_music);
    if (file.empty()) return;
    d.music = Mix_LoadMUS(file.string().c_str());
    if (!d.music) {
        Report(_music, "cannot load the music " + file.string() + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixerVolume(_volume));
    Mix_PlayMusic(d.music, _loop ? -1 : 1);
    if (_position > 0) Mix_SetMusicPosition(_position);
    if (!MusicHeard()) Mix_PauseMusic();
}

void MixerAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
    _music = clip;
    _loop = loop;
    _volume = volume;
    _position = 0;
    if (_device)
        StartMusic();
    else if (MusicHeard())
        Wake();
}

void MixerAudio::SetMusicVolume(float volume) {
    _volume = volume;
    if (_device) Mix_VolumeMusic(MixerVolume(volume));
}

void MixerAudio::StopMusic() {
    _music.clear();
    _position = 0;
    if (_device) Mix_HaltMusic();
}

void MixerAudio::PlayEffect(const std::string& clip, float volume) {
    Wake();
    if (!_device) return;
    auto& effects = _device->effects;
    auto it = effects.find(clip);
    if (it == effects.end()) {
        Mix_Chunk* chunk = nullptr;
        if (const auto file = File(clip); !file.empty()) {
            chunk = Mix_LoadWAV(file.string().c_str());
            if (!chunk)
                Report(clip, "cannot load the sound " + file.string() + ": " + Mix_GetError());
        }
        it = effects.emplace(clip, chunk).first;
    }
    if (!it->second) return;
    // The voice is chosen and set before it starts, so the volume belongs to this play alone and
    // its first samples are not heard at the previous play's volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, it->second, 0);
    _silentSince = SDL_GetTicks64();
}

double MixerAudio::Settle(bool windowVisible) {
    _visible = windowVisible;
    if (!_device) {
        if (MusicHeard()) Wake();
        return -1;
    }
    const bool heard = MusicHeard();
    if (_device->music && Mix_PlayingMusic()) {
        if (!heard && !Mix_PausedMusic()) Mix_PauseMusic();
        if (heard && Mix_PausedMusic()) Mix_ResumeMusic();
    }
    const bool musicSounds = heard && Mix_PlayingMusic() && !Mix_PausedMusic();
    // Music keeps the device awake anyway, with nothing to decide until the player acts.
    if (musicSounds) return -1;
    const uint64_t now = SDL_GetTicks64();
    // An effect's end sends no event: look again once it could have been followed by the
    // silence that lets the device sleep.
    if (Mix_Playing(-1) > 0) {
        _silentSince = now;
        return static_cast<double>(SleepAfterMs) / 1000;
    }
    if (now - _silentSince >= SleepAfterMs) {
        Sleep();
        return -1;
    }
    return static_cast<double>(SleepAfterMs - (now - _silentSince)) / 1000;
}

}  // namespace lockstep
