#pragma once
// Frame animation: a list of sprite frames shown one after another on a sprite.
//
// Animation holds the frames and one delay per frame; Animate plays it once over frames x delay seconds:
// frame k is shown from k x delay on, and the last frame stays when it ends (the sprite's frame from
// before is not restored). A list in reverse order plays backwards. On a target that is not a sprite it
// only takes its time.
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
public:
    /// `frames` (held; null entries are skipped), each shown for `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    void addSpriteFrame(SpriteFrame* frame) { frames_.pushBack(frame); }
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float delay) { delay_ = delay; }
    float getDelayPerUnit() const { return delay_; }
    /// frames x delay.
    float getDuration() const { return static_cast<float>(frames_.size()) * delay_; }

private:
    RefVector<SpriteFrame> frames_;
    float delay_ = 0;
};

class Animate : public ActionInterval {
public:
    /// Plays `animation` (held); null without one.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    int shown_ = -1;  // index of the frame on the sprite, -1 before the first
};

}  // namespace eng
