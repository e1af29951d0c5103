#pragma once
// Background music and sound effects. Back ends: SDL2_mixer (engine/audio/sdl), Web Audio
// (engine/audio/webaudio) and a silent recording one (engine/audio/recording). A missing or
// unreadable file plays nothing.

#include <memory>
#include <string>

namespace engine {

class Trace;

class Audio {
  public:
    virtual ~Audio() = default;

    // Starts the background-music channel on a file (replacing what was playing).
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // Music volume, 0..1. The music keeps playing at volume 0.
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    // Plays an effect; returns its id (ids are never 0 and never reused within a run).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // Effect volume, 0..1, applied to every effect playing and to come.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
};

// Back-end factories. `assetDir` is where file names are looked up; `trace` may be null.
// Both report `sfx` and `music` events to the trace, and both hand out an id for every play,
// a missing or unreadable file included (stopping it then does nothing).
//
// The recording back end opens no file, so its log is the same with or without the asset.
std::unique_ptr<Audio> makeRecordingAudio(const std::string& assetDir, Trace* trace);
// Falls back to null when SDL audio cannot be opened, saying so in one line (the sound
// library's own complaints are kept quiet); SDL's audio then stays initialised until SDL_Quit.
// Plays MP3 and WAV; pitch is not applied (every effect plays at its own pitch); pan and gain
// are. One at a time per process: SDL_mixer has a single output.
std::unique_ptr<Audio> makeSdlAudio(const std::string& assetDir, Trace* trace);
// Browser build only: Web Audio. Pitch, pan and gain are applied. Effects asked for before the
// page may play sound (the player's first touch) are dropped; the music starts with the sound.
std::unique_ptr<Audio> makeWebAudio(const std::string& assetDir, Trace* trace);

}  // namespace engine
