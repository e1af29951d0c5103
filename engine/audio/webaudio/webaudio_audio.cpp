// Web Audio sound: the page fetches each file once and the browser decodes it (MP3 included);
// effects play with their gain, pan and pitch, music loops with its volume. Browsers start
// sound only after a gesture, so until the player's first touch effects are dropped (never
// saved up to burst out together) and the music waits to start with the sound.

#include <string>

#include "audio_events.h"
#include "engine/audio.h"

// webaudio.js
extern "C" {
void velorine_audio_effect(const char* path, const char* file, int loop, float pitch, float pan,
                           float gain, unsigned id);
void velorine_audio_stop(unsigned id);
void velorine_audio_stop_all();
void velorine_audio_effects_volume(float volume);
void velorine_audio_music(const char* path, const char* file, int loop);
void velorine_audio_music_volume(float volume);
}

namespace engine {

namespace {

class WebAudio final : public Audio {
  public:
    WebAudio(std::string assetDir, Trace* trace) : assetDir_(std::move(assetDir)), events_(trace) {}
    ~WebAudio() override {
        velorine_audio_stop_all();
        velorine_audio_music("", "", 0);
    }

    void playMusic(const std::string& file, bool loop) override {
        events_.musicPlay(file, loop);
        velorine_audio_music(pathOf(file).c_str(), file.c_str(), loop ? 1 : 0);
    }
    void setMusicVolume(float volume) override {
        musicVolume_ = clampVolume(volume);
        events_.musicVolume(musicVolume_);
        velorine_audio_music_volume(musicVolume_);
    }
    float musicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override {
        const unsigned id = nextId_++;
        events_.effectPlay(file, loop, id);
        velorine_audio_effect(pathOf(file).c_str(), file.c_str(), loop ? 1 : 0, pitch, pan,
                              clampVolume(gain), id);
        return id;
    }
    void stopEffect(unsigned id) override {
        events_.effectStop(id);
        velorine_audio_stop(id);
    }
    void stopAllEffects() override {
        events_.effectStopAll();
        velorine_audio_stop_all();
    }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = clampVolume(volume);
        events_.effectsVolume(effectsVolume_);
        velorine_audio_effects_volume(effectsVolume_);
    }
    float effectsVolume() const override { return effectsVolume_; }

  private:
    std::string pathOf(const std::string& file) const {
        if (assetDir_.empty() || file.starts_with('/')) return file;
        return assetDir_ + "/" + file;
    }

    std::string assetDir_;
    AudioEvents events_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace

std::unique_ptr<Audio> makeWebAudio(const std::string& assetDir, Trace* trace) {
    return std::make_unique<WebAudio>(assetDir, trace);
}

}  // namespace engine
