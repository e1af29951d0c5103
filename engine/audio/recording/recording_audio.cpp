// Silent audio for tests and headless runs. It never opens a file: the log shows what the game
// asked for, the same whether or not the asset pack has the sound (the pack is checked on
// its own), and every play gets a fresh id just as on the desktop.

#include "audio_events.h"
#include "engine/audio.h"

namespace engine {

namespace {

class RecordingAudio final : public Audio {
  public:
    explicit RecordingAudio(Trace* trace) : events_(trace) {}

    void playMusic(const std::string& file, bool loop) override { events_.musicPlay(file, loop); }
    void setMusicVolume(float volume) override {
        musicVolume_ = clampVolume(volume);
        events_.musicVolume(musicVolume_);
    }
    float musicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& file, bool loop, float, float, float) override {
        const unsigned id = nextId_++;
        events_.effectPlay(file, loop, id);
        return id;
    }
    void stopEffect(unsigned id) override { events_.effectStop(id); }
    void stopAllEffects() override { events_.effectStopAll(); }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = clampVolume(volume);
        events_.effectsVolume(effectsVolume_);
    }
    float effectsVolume() const override { return effectsVolume_; }

  private:
    AudioEvents events_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace

std::unique_ptr<Audio> makeRecordingAudio(const std::string&, Trace* trace) {
    return std::make_unique<RecordingAudio>(trace);
}

}  // namespace engine
