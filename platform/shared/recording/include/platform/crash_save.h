#pragma once
// A window's last words: on a crashing signal (a fault, an abort) the recording kept so far is
// written to a file chosen beforehand, and one line on stderr says where; then the signal takes
// its usual course. One at a time per process.

#include <string>

#include "platform/recorder.h"

namespace velorine {

class CrashSave {
  public:
    // `frame` gives the frame the session is at; both outlive this.
    CrashSave(const Recorder& recorder, std::int64_t (*frame)(const void*), const void* context,
              std::string path);
    ~CrashSave();
    CrashSave(const CrashSave&) = delete;
    CrashSave& operator=(const CrashSave&) = delete;
};

}  // namespace velorine
