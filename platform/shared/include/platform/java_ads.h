#pragma once
// What a host asks the app's Java side about its ads, to draw them and to let the player close
// one: the desktop asks its JVM, the web page and the headless runner the stand-in class.

#include <memory>
#include <optional>

#include "engine/ads.h"
#include "engine/jni.h"

namespace velorine::host {

class JavaAds {
  public:
    virtual ~JavaAds() = default;
    virtual bool bannerShowing() = 0;
    // The full-screen ad showing, if any.
    virtual std::optional<engine::AdKind> fullScreen() = 0;
    virtual void dismiss() = 0;
    // The video showing has paid out its reward.
    virtual bool rewardEarned() = 0;
    // The seconds the video showing must still show to pay out, when this side can tell; else
    // the host counts down on its own clock from when it saw the video.
    virtual std::optional<double> rewardIn() { return std::nullopt; }
    // The game told the player there is no video, once per time it did.
    virtual bool takeNoVideoMessage() = 0;
    // Once per step of game time, before the game's; `now` is the game's clock in seconds.
    virtual void update(double) {}
};

// Seconds a Java side's video shows before it pays out: the JVM is told so at start-up, the
// stand-in counts the same.
inline constexpr double kJavaRewardAfter = 3.0;

// The questions asked through `jni` of the FacebookAdsActivity class, which must outlive them.
std::unique_ptr<JavaAds> javaAdsThrough(engine::Jni& jni);

}  // namespace velorine::host
