#pragma once
// Level 1: the text chat. Two phones lie side by side, one screen width apart; each Next tap
// slides to the other phone and plays the next of the sixteen steps on its speech bubble.

#include "frame/LevelScene.h"

class ChatView : public LevelScene {
  public:
    static constexpr int kSteps = 16;
    static constexpr int kFinished = 3;  // shown phone once the chat is over

    ChatView();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<ChatView>(); }
    bool init() override;

    // Starts the current step's messages on its phone; other step numbers start nothing.
    void SetText();

    int messageStep() const { return step_; }
    int shownPhone() const { return shown_; }
    engine::Layer* groomPhone() const { return groomPhone_; }
    engine::Layer* bridePhone() const { return bridePhone_; }
    engine::Sprite* groomMessage() const { return groomMsg_; }
    engine::Sprite* brideMessage() const { return brideMsg_; }

  protected:
    void nextTapped() override;
    // Next is the frame's; the chat adds how many messages are still to come.
    void levelHints(engine::HintList& out) override;

  private:
    engine::Layer* addPhone(engine::Vec2 at);
    void blink(engine::Sprite* character, const char* closed, const char* open);

    int step_ = 1;
    int shown_ = 1;  // 1: the groom's phone is on screen, 2: the bride's
    engine::Layer* groomPhone_ = nullptr;
    engine::Layer* bridePhone_ = nullptr;
    engine::Sprite* groomMsg_ = nullptr;
    engine::Sprite* brideMsg_ = nullptr;
};
