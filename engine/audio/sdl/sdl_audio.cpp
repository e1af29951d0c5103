// SDL2_mixer sound. Effects are decoded once and kept by file name; each play takes a free
// mixer channel, whose volume is the effect's gain times the effect volume and whose panning
// is set from the effect's pan. Pitch is not applied: SDL_mixer has no resampling per channel,
// so every effect plays at its own pitch.
//
// SDL_mixer keeps one output device for the process, so only one of these should live at a
// time.

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "audio_events.h"
#include "engine/asset_file.h"
#include "engine/audio.h"

namespace engine {

namespace {

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicFree>;

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

class SdlAudio final : public Audio {
  public:
    SdlAudio(std::string assetDir, Trace* trace) : assetDir_(std::move(assetDir)), events_(trace) {
        channels_.resize(Mix_AllocateChannels(kFirstChannels));
    }

    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        music_.reset();
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playMusic(const std::string& file, bool loop) override {
        events_.musicPlay(file, loop);
        Mix_HaltMusic();
        music_.reset();
        SDL_RWops* in = open(file, &musicBytes_);
        if (!in) return;
        // The music streams from memory, so its bytes stay with it.
        music_.reset(Mix_LoadMUS_RW(in, 1));
        if (!music_) {
            warnOnce(file, Mix_GetError());
            return;
        }
        Mix_VolumeMusic(toMixer(musicVolume_));
        if (Mix_PlayMusic(music_.get(), loop ? -1 : 0) != 0)
            std::fprintf(stderr, "audio: cannot play music %s: %s\n", file.c_str(), Mix_GetError());
    }

    void setMusicVolume(float volume) override {
        musicVolume_ = clampVolume(volume);
        events_.musicVolume(musicVolume_);
        Mix_VolumeMusic(toMixer(musicVolume_));
    }
    float musicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop, float, float pan, float gain) override {
        const unsigned id = nextId_++;
        events_.effectPlay(file, loop, id);
        Mix_Chunk* chunk = effect(file);
        if (!chunk) return id;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && growChannels()) channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return id;  // every channel busy: this one is dropped
        Channel& c = channels_[static_cast<std::size_t>(channel)];
        c.id = id;
        c.gain = clampVolume(gain);
        Mix_Volume(channel, toMixer(c.gain * effectsVolume_));
        const float p = std::clamp(pan, -1.0f, 1.0f);
        Mix_SetPanning(channel, toPan(1.0f - p), toPan(1.0f + p));
        return id;
    }

    void stopEffect(unsigned id) override {
        events_.effectStop(id);
        if (id == 0) return;
        for (std::size_t ch = 0; ch < channels_.size(); ++ch)
            if (channels_[ch].id == id) {
                Mix_HaltChannel(static_cast<int>(ch));
                channels_[ch].id = 0;
            }
    }

    void stopAllEffects() override {
        events_.effectStopAll();
        Mix_HaltChannel(-1);
        for (Channel& c : channels_) c.id = 0;
    }

    void setEffectsVolume(float volume) override {
        effectsVolume_ = clampVolume(volume);
        events_.effectsVolume(effectsVolume_);
        for (std::size_t ch = 0; ch < channels_.size(); ++ch)
            Mix_Volume(static_cast<int>(ch), toMixer(channels_[ch].gain * effectsVolume_));
    }
    float effectsVolume() const override { return effectsVolume_; }

  private:
    // The effect a channel last started; a finished channel keeps its id until reused, and
    // halting a finished channel does nothing.
    struct Channel {
        unsigned id = 0;
        float gain = 1.0f;
    };

    std::string pathOf(const std::string& file) const {
        if (assetDir_.empty() || file.starts_with('/')) return file;
        return assetDir_ + "/" + file;
    }

    // Null for a file that cannot be read; that is remembered, so it is tried and reported once.
    Mix_Chunk* effect(const std::string& file) {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) {
            ChunkPtr chunk;
            // Closed here: SDL_mixer leaks it when the data is not a sound it knows.
            std::vector<std::uint8_t> bytes;
            if (SDL_RWops* in = open(file, &bytes)) {
                chunk.reset(Mix_LoadWAV_RW(in, 0));
                if (!chunk) warnOnce(file, Mix_GetError());
                SDL_RWclose(in);
            }
            it = chunks_.emplace(file, std::move(chunk)).first;
        }
        return it->second.get();
    }

    // Reads the whole file into `bytes`, which must outlive the stream.
    SDL_RWops* open(const std::string& file, std::vector<std::uint8_t>* bytes) {
        std::string why;
        if (!readAssetFile(pathOf(file), AssetKind::Sound, bytes, &why) || bytes->empty()) {
            warnOnce(file, why.empty() ? "empty file" : why.c_str());
            return nullptr;
        }
        SDL_RWops* in = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (!in) warnOnce(file, SDL_GetError());
        return in;
    }

    bool growChannels() {
        const int now = static_cast<int>(channels_.size());
        if (now >= kMaxChannels) return false;
        const int got = Mix_AllocateChannels(std::min(now * 2, kMaxChannels));
        channels_.resize(static_cast<std::size_t>(got));
        return got > now;
    }

    void warnOnce(const std::string& file, const char* why) {
        if (warned_.insert(file).second)
            std::fprintf(stderr, "audio: cannot load %s: %s\n", pathOf(file).c_str(), why);
    }

    static int toMixer(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }
    static Uint8 toPan(float v) { return static_cast<Uint8>(std::min(v, 1.0f) * 255.0f + 0.5f); }

    std::string assetDir_;
    AudioEvents events_;
    std::map<std::string, ChunkPtr> chunks_;
    std::set<std::string> warned_;
    std::vector<std::uint8_t> musicBytes_;
    MusicPtr music_;
    std::vector<Channel> channels_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

// ALSA prints its own complaints about a missing card, eight lines of them, before SDL reports
// the one failure that the game then prints. SDL opens ALSA at run time by this name; opened
// here first, and kept open, it is the same library, and its error handler stays ours.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA, no chatter
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(ignoreAlsa);
}

}  // namespace

std::unique_ptr<Audio> makeSdlAudio(const std::string& assetDir, Trace* trace) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound: %s\n", SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        std::fprintf(stderr, "audio: no MP3 decoder, only WAV will play: %s\n", Mix_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: no sound: %s\n", Mix_GetError());
        Mix_Quit();
        // SDL's audio stays up until SDL_Quit: closing it now would wait for its device watch
        // thread, up to a tenth of a second, in front of the first frame.
        return nullptr;
    }
    return std::make_unique<SdlAudio>(assetDir, trace);
}

}  // namespace engine
