#pragma once
// The window's side of the desktop's Java ads: which of them are on screen, and closing one.

#include <optional>
#include <string>

#include "engine/ads.h"
#include "engine/jni.h"

namespace velorine::desktop {

// The folder the Java side was installed in, else the one the build compiled it into.
std::string javaClassPath();

class JavaSide {
  public:
    explicit JavaSide(engine::Jni& jni) : jni_(jni) {}
    bool bannerShowing();
    // The full-screen ad showing, if any.
    std::optional<engine::AdKind> fullScreen();
    void dismiss();
    // The video showing has paid out its reward.
    bool rewardEarned();
    // The game told the player there is no video, once per time it did.
    bool takeNoVideoMessage();

  private:
    bool ask(const char* method);
    engine::Jni& jni_;
};

}  // namespace velorine::desktop
