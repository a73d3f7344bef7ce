#pragma once
// A bomb block: a moving block (possibly without a track) that counts down one step per block tick
// while a larva leg stands on it, and bursts when the count reaches 0.
#include <cstdint>

#include "ActorBlockDynamic.h"

class MZAlignmentImageFont;

class ActorBlockBomb : public ActorBlockDynamic {
public:
    /// A new autoreleased bomb, or null.
    static ActorBlockBomb* create();

    ActorBlockBomb() = default;

    void destroy() override;
    /// Makes the moving block's pictures and the count shown on the skin.
    void createSkin() override;
    bool init() override;
    /// Shows the plain block's image and hides the count.
    void holdBlock() override;
    /// Shows the bomb's own image and the count again.
    void restoreBlock() override;
    /// Moves along the track (when there is one), then counts down while a leg stands on the bomb.
    void moveBlock() override;

    /// The count-down runs.
    virtual bool getIsStartedBomb() const { return isStartedBomb; }

    /// Sets the number of ticks before the burst and shows it.
    void setupBomb(int32_t count);
    /// Starts (or resumes) the count-down.
    void startBomb();
    /// The burst: hands the bomb to the map layer.
    void applyBomb();

protected:
    bool isStartedBomb = false;
    int32_t bombCount = 0;
    /// The count on the skin (a child of the skin), or null before the skin is made.
    MZAlignmentImageFont* countFont = nullptr;
};
