#pragma once
// The replay harness: builds a level headless, applies taps (and, in guide mode, block ticks) at given frame
// numbers and runs it to its result: won or failed, at which frame, and why.
//
//   LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT);
//   LevelReplay replay;
//   replay.build("test/t_row.xml");
//   replay.tapAt(40);
//   replay.tapAt(70);
//   LevelReplayResult result = replay.run(600);
//
// It drives the real director (eng::Harness, frames of exactly 1/60 s), the real map layer with its actors
// and Box2D, and the real content (the body definitions, the bomb assembly and the map file found through
// the search paths). Frame 0 is the moment the level has been built and shown; an event at frame f is
// applied after f frames, before the next one runs. A tap is a step request (MapLayer::moveLarva), as the
// game scene layer makes on every touch; a block tick is MapLayer::moveDynamicBlock, as the tutorial's
// script makes.
//
// The harness stands in for the game scene layer: the map layer's parent is a LevelReplayHost, which
// counts the level ends it is told of. The reason of a failure is read from what the level showed while it
// ran and at the very moment the larva fell (see LevelReplayResult::reason).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapLayerHost.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "mezarinCppLibs/display/MZLayer.h"

namespace eng {
class Harness;
class Scene;
}  // namespace eng
class ActorBase;
class ActorLarvaBody;
class MapLayer;
class MZMapData;

/// The layer that holds the map layer in a replay, in place of the game scene layer.
class LevelReplayHost : public MZLayer, public MapLayerHost {
public:
    /// A new autoreleased host, or null.
    static LevelReplayHost* create();

    /// Counts the call and remembers the frame it came in; the first call also runs `onEnd`.
    void completeGame() override;
    float getWaveH() override { return waveH; }
    void setWaveH(float value) override { waveH = value; }

    /// How often the map layer told the end of the level.
    int getCompleteCount() const { return completeCount; }

    /// The frame number the replay is at (set by the replay before each frame).
    int32_t currentFrame = 0;
    /// The frame of the first completeGame, or -1.
    int32_t completeFrame = -1;
    /// Run at the first completeGame, inside the map layer's call (the replay reads the failure there).
    std::function<void()> onEnd;

protected:
    LevelReplayHost() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    int completeCount = 0;
    /// The float amplitude a game scene starts with.
    float waveH = 4;
};

enum class LevelOutcome {
    /// The level has not ended yet.
    Running,
    Won,
    Failed,
};

struct LevelReplayResult {
    LevelOutcome outcome = LevelOutcome::Running;
    /// The frame in which the level ended (the host heard of it), or -1.
    int32_t frame = -1;
    /// Why it ended: "finish" for a win; for a failure, the first that applies of
    /// - "burst": a bomb burst under a leg;
    /// - "torn": a part was cut by stretching;
    /// - "spiked": an extended spike touched a leg;
    /// - "crushed": a moving block ran into the larva: it froze the larva during a step, which then fell
    ///   when the step ended, or it came into the larva's middle while blocks moved, or pushed onto a
    ///   gripping leg;
    /// - "fell": a step ended without a block to grip (also a fall for any other cause).
    /// Empty while running.
    std::string reason;
    /// How often the host heard of the end (a sound level tells it once).
    int completeCount = 0;
    /// The map clock when the level ended, or now while it runs.
    float mapClock = 0;
};

class LevelReplay {
public:
    /// Frames per second of the replay's clock.
    static constexpr int FPS = 60;

    /// Points the file lookup at a resource root (the build tree: "app_skin/hd", "app_sound", "app_xml",
    /// "app_etc"), with `firstDirs` searched before them (a test's own bodyData.xml, say).
    static void setupResources(const std::string& root, const std::vector<std::string>& firstDirs = {});
    /// The frame nearest to `seconds` after the build.
    static int32_t frameAt(double seconds);

    /// Random draws of a replay (the fall, the bomb) start from this seed unless another is given.
    static constexpr uint64_t DEFAULT_SEED = 1;

    /// Makes the headless director (frame 1136 x 640 pixels, design 568 x 320 points) and seeds the
    /// random source, so that a replay with the same inputs repeats exactly.
    explicit LevelReplay(uint64_t seed = DEFAULT_SEED);
    /// Ends the scene and the director and gives the random source back to the system.
    ~LevelReplay();
    LevelReplay(const LevelReplay&) = delete;
    LevelReplay& operator=(const LevelReplay&) = delete;

    /// Changes the map data after it is read and before the level is built (tools and tests use it to
    /// vary a map without writing a file).
    using MapEditor = std::function<void(MZMapData*)>;

    /// Reads the body definitions and the bomb assembly, then the map file (a name found through the
    /// search paths, or a path), and builds the level in a scene of its own; guide mode keeps the block
    /// tick from starting by itself. False when a file is missing or the map layer cannot be built.
    bool build(const std::string& mapFile, bool guideMode = false, const MapEditor& edit = nullptr);

    /// A step request at `frame`.
    void tapAt(int32_t frame);
    /// A block tick at `frame` (the tutorial's way of moving blocks).
    void tickAt(int32_t frame);
    /// Step requests at each of `frames`.
    void tapAt(const std::vector<int32_t>& frames);
    /// Block ticks at each of `frames`.
    void tickAt(const std::vector<int32_t>& frames);

    /// Runs `frames` frames, applying the events that fall due.
    void step(int32_t frames = 1);
    /// Runs one frame that took `seconds` in place of 1/60 s (a stall: a modal system dialog, a suspend),
    /// applying the events that fall due first. It counts as one frame.
    void stall(float seconds);
    /// Runs until the level has ended and `settleFrames` more frames have passed, or `maxFrames` frames
    /// from now; returns the result.
    LevelReplayResult run(int32_t maxFrames, int32_t settleFrames = 0);
    /// Runs up to `frame` (nothing when it has passed).
    void runTo(int32_t frame);

    /// The result so far.
    LevelReplayResult getResult() const;
    /// Frames run since the build.
    int32_t getFrame() const { return frame; }
    MapLayer* getMapLayer() const { return mapLayer; }
    LevelReplayHost* getHost() const { return host; }

protected:
    /// Applies the events of the current frame.
    void applyEvents();
    /// Runs one frame of `dt` seconds after the events due.
    void runFrame(float dt);
    /// Reads what this frame showed for the failure reason.
    void observe();
    /// Notes that a bomb which burst since the last look had a leg on it.
    void observeBombs();
    /// Called by the host when the level ends: a failure's reason, read at the moment of the fall.
    void noteEnd();
    /// The reason of a failure from what was seen so far and the state now.
    std::string failureNow() const;
    /// Whether the flag is set on one of the larva's parts.
    bool anyLarvaPart(bool (ActorLarvaBody::*flag)() const) const;

    std::unique_ptr<eng::Harness> harness;
    eng::Scene* scene = nullptr;
    LevelReplayHost* host = nullptr;
    MapLayer* mapLayer = nullptr;
    int32_t frame = 0;
    /// Events by frame: true for a block tick, false for a tap, in the order they were added.
    std::multimap<int32_t, bool> events;

    // What the run showed, for the failure reason.
    bool sawBombUnderLeg = false;
    bool sawSpikeOnLeg = false;
    bool sawHoldBeforeDrop = false;
    /// Whether the head and the tail were stepping at the end of the last frame before the fall.
    bool headWasStepping = false;
    bool tailWasStepping = false;
    /// The failure's reason, read when the host heard of the end; empty before.
    std::string failReason;
    /// The map clock at the end of the frame in which the level ended, or -1.
    float endClock = -1;
    eng::RefVector<ActorBase> watchedBombs;
};
