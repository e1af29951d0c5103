#pragma once
// The rewarded-video pop-up that unlocks a level or an item, and the per-frame reward poll.
// One per scene that locks something; the scene says what the lock is and what unlocking does.

#include <functional>
#include <string>

#include "engine/hints.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "frame/FrameConstants.h"

class RewardedUnlock {
  public:
    // The pop-up's opacity is its state.
    static constexpr int kIdle = opacity::kIdle;
    static constexpr int kOpen = opacity::kOpen;
    static constexpr int kMoving = 253;

    // Builds the five sprites on the scene at z-order 100. `textPicture` is
    // "RVA_Pop_TextL.png" (levels) or "RVA_Pop_TextI.png" (items).
    void build(engine::Node* scene, const std::string& textPicture);
    bool idle() const { return popup_->opacity() == kIdle; }
    int state() const { return popup_->opacity(); }
    void open();
    // First in the scene's touch-down: Watch and Cancel while open. True when the touch is
    // spent here, including every touch while the pop-up is not idle.
    bool touchDown(engine::Vec2 world);
    // Watch and Cancel, taking taps while the pop-up is open.
    void hints(engine::HintList& out) const;
    // Every frame: a completed reward, from either source, shows the message 0.5 s later and
    // calls `unlock`.
    void poll(engine::Node* scene, const std::string& message, const std::function<void()>& unlock);

    engine::Sprite* popup() const { return popup_; }
    engine::Sprite* backdrop() const { return backdrop_; }
    engine::Sprite* watchButton() const { return watch_; }
    engine::Sprite* cancelButton() const { return cancel_; }

  private:
    void close(engine::Sprite* pressed);

    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* popup_ = nullptr;
    engine::Sprite* text_ = nullptr;
    engine::Sprite* watch_ = nullptr;
    engine::Sprite* cancel_ = nullptr;
};
