#pragma once
// The `sfx` and `music` events both back ends report, so that a desktop run logs the same
// lines as a headless one.

#include <string>

namespace engine {

class Trace;

class AudioEvents {
  public:
    explicit AudioEvents(Trace* trace) : trace_(trace) {}
    void musicPlay(const std::string& file, bool loop);
    void musicVolume(float value);
    void effectPlay(const std::string& file, bool loop, unsigned id);
    void effectStop(unsigned id);
    void effectStopAll();
    void effectsVolume(float value);

  private:
    Trace* trace_;
};

// Volumes outside 0..1 (or NaN) are taken to the nearest end.
float clampVolume(float v);

}  // namespace engine
