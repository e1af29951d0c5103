#pragma once
// A tool's looping sound: started once while the tool works, stopped by the id it was given.

#include <string>

class LoopSound {
  public:
    // Starts the loop unless one is already playing.
    void start(const std::string& file);
    // Loop off.
    void stop();
    bool playing() const { return playing_; }
    unsigned id() const { return id_; }

  private:
    bool playing_ = false;
    unsigned id_ = 0;
};
