#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <set>

#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// Enough voices for a burst of moves, bumps and clicks to overlap without cutting each other off.
constexpr int Voices = 16;

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

struct MixerAudio::Device {
    std::map<std::string, std::filesystem::path> files;
    ErrorLog& errors;
    std::map<std::string, Mix_Chunk*> effects;
    Mix_Music* music = nullptr;
    std::set<std::string> reported;  // clips that failed to load, reported once each

    Device(std::map<std::string, std::filesystem::path> f, ErrorLog& e)
        : files(std::move(f)), errors(e) {}
    ~Device() {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music) Mix_FreeMusic(music);
        for (auto& [name, chunk] : effects)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The file of a clip, or an empty path (reported once) for a name nobody gave a file.
    std::filesystem::path File(const std::string& clip) {
        const auto it = files.find(clip);
        if (it != files.end()) return it->second;
        Report(clip, "no sound file is named " + clip);
        return {};
    }
    void Report(const std::string& clip, const std::string& message) {
        if (reported.insert(clip).second) errors.Report(message);
    }
    Mix_Chunk* Effect(const std::string& clip) {
        if (const auto it = effects.find(clip); it != effects.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (const auto file = File(clip); !file.empty()) {
            chunk = Mix_LoadWAV(file.string().c_str());
            if (!chunk)
                Report(clip, "cannot load the sound " + file.string() + ": " + Mix_GetError());
        }
        effects[clip] = chunk;
        return chunk;
    }
};

MixerAudio::MixerAudio(std::map<std::string, std::filesystem::path> clips, ErrorLog& errors) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        errors.Report(std::string("no sound: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        errors.Report(std::string("no sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Voices);
    _device = std::make_unique<Device>(std::move(clips), errors);
}

MixerAudio::~MixerAudio() = default;

void MixerAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
    if (!_device) return;
    Device& d = *_device;
    if (d.music) {
        Mix_HaltMusic();
        Mix_FreeMusic(d.music);
        d.music = nullptr;
    }
    const auto file = d.File(clip);
    if (file.empty()) return;
    d.music = Mix_LoadMUS(file.string().c_str());
    if (!d.music) {
        d.Report(clip, "cannot load the music " + file.string() + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    Mix_PlayMusic(d.music, loop ? -1 : 1);
}

void MixerAudio::SetMusicVolume(float volume) {
    if (_device) Mix_VolumeMusic(MixerVolume(volume));
}

void MixerAudio::StopMusic() {
    if (_device) Mix_HaltMusic();
}

void MixerAudio::PlayEffect(const std::string& clip, float volume) {
    if (!_device) return;
    Mix_Chunk* chunk = _device->Effect(clip);
    if (!chunk) return;
    // The voice is chosen and set before it starts, so the volume belongs to this play alone and
    // its first samples are not heard at the previous play's volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace lockstep
