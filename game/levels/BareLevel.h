#pragma once
// A level whose own content is not built yet: its background name and the frame, with Next
// on screen from the start, so the whole loop can be walked.

#include "frame/LevelScene.h"

class BareLevel : public LevelScene {
  public:
    explicit BareLevel(int level);
    static engine::RefPtr<engine::Scene> createScene(int level) {
        return createSceneOf<BareLevel>(level);
    }
    bool init() override;

  private:
    int level_;
};
