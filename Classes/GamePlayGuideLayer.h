#pragma once
// The tutorial: a game scene layer that plays a scripted demonstration on the tutorial's own level map
// (level 0) and starts it over until the player leaves.
//
// A hand taps the screen on a fixed rhythm and the larva steps on each tap, while the moving blocks advance
// once a second at the script's command (the map layer runs in guide mode, so its own block tick never
// starts). The player's touches do nothing; the check button, or the back key, leaves. There is no head-up
// display: the tutorial costs no life and changes no progress.
#include <string>
#include <vector>

#include "GameLayer.h"
#include "engine/core/Types.h"

class GamePlayGuideLayer : public GameLayer {
public:
    /// Scheduler key (on the layer) of the script's tick.
    static constexpr const char* MOVIE_KEY = "GamePlayGuideLayer::updateGuideMovie";
    /// Seconds between two cells of the script.
    static constexpr float MOVIE_INTERVAL = 0.5f;
    /// The script: "o" taps and steps, "-" waits.
    static constexpr const char* MOVIE_SCRIPT =
        "-|-|-|-|-|-|-|o|-|o|-|o|-|-|-|o|-|o|-|o|-|o|o|o|o|-|-|-|-|-|-|o|-|o|-|o|-|-|-|o|-|o|-|o|o|o|o|o";
    /// The cell the script starts at.
    static constexpr int MOVIE_START_STEP = 6;
    /// After a tick that taps: the hand comes down, then the step is asked for.
    static constexpr float HAND_TAP_DELAY = 0.25f;
    static constexpr float STEP_DELAY = 0.33f;
    /// Seconds from the end of the level to the new pass.
    static constexpr float RESTART_DELAY = 1.0f;
    /// Seconds the check button stays hidden on the first tutorial from the main menu.
    static constexpr float CHECK_POP_DELAY = 5.0f;
    /// How much higher than in play the map floats.
    static constexpr float MAP_RAISE = 7;
    /// Tag of the check button.
    static constexpr int CHECK_TAG = 1;

    /// A new tutorial layer for the current level map (autoreleased), or null.
    static GamePlayGuideLayer* create();

    /// The game scene layer's building, then the player's touches switched off.
    bool init() override;
    /// The game scene's plain background.
    void createBackground() override;
    /// The map in guide mode, floating a little higher, the caption, the hand, the check button and the
    /// script's tick.
    void createElements() override;
    /// No head-up display.
    void createBaseMenu() override;
    /// The check button: leaves the tutorial.
    void listenerMenu(eng::Ref* sender) override;
    /// Nothing: the tutorial takes no life and keeps no score.
    void completeGame() override;

    /// One cell of the script: the hand's tap and the step, the block move on every second cell, and a
    /// new pass once the level has ended.
    void updateGuideMovie();
    /// One tap of the hand.
    void tabHand();

    int getMovieStep() const { return movieStep; }
    const std::vector<std::string>& getMovieTrack() const { return movieTrack; }
    eng::Vec2 getHandRestPosition() const { return handRestPosition; }
    MZSprite* getCaptionSprite() const { return captionSprite; }
    MZSprite* getHandSprite() const { return handSprite; }
    MZSprite* getHandTapSprite() const { return handTapSprite; }

protected:
    GamePlayGuideLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    int movieStep = MOVIE_START_STEP;
    eng::Vec2 handRestPosition;
    // Children of the layer, not held.
    MZSprite* captionSprite = nullptr;
    MZSprite* handSprite = nullptr;
    MZSprite* handTapSprite = nullptr;
    std::vector<std::string> movieTrack;
};
