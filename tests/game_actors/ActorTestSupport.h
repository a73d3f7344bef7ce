#pragma once
// What the actor tests share: a level sketch that writes small maps (blocks by cell, tracks, bombs,
// spikes and the larva in its rest pose), a host layer for the map layer, and a fixture that builds the
// level headless on the real director, map layer and Box2D with the build's body definitions, images
// and sounds.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActorBase.h"
#include "ActorBlock.h"
#include "ActorBlockBomb.h"
#include "ActorBlockDynamic.h"
#include "ActorBlockFinish.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "ActorMoveSensor.h"
#include "ActorSpike.h"
#include "MapLayer.h"
#include "MapLayerHost.h"
#include "engine/app/Harness.h"
#include "mezarinCppLibs/display/MZLayer.h"
#include "mezarinCppLibs/physics/MZMapData.h"

namespace actortest {

/// The face of a block a spike sits on.
enum class Face { Top, Right, Bottom, Left };

/// A small level written cell by cell: block (i, j) covers x 44i..44i+33 and y 44j+11..44j+44. A level
/// needs a finish block: a sketch that places none gets one ("FAR") in its top right cell.
class LevelSketch {
public:
    explicit LevelSketch(int columns = 6, float height = 176);

    LevelSketch& block(const std::string& id, int i, int j, const std::string& bodyID = "blockStaticA1");
    LevelSketch& finish(const std::string& id, int i, int j);
    /// A moving block with the track text of a motion ("x,y|x,y").
    LevelSketch& moving(const std::string& id, int i, int j, const std::string& track);
    /// A bomb counting `count` (no count entry when negative), with an optional track.
    LevelSketch& bomb(const std::string& id, int i, int j, int count, const std::string& track = "");
    /// A spike on a face of the block in cell (i, j), extending on the ticks of `phase`.
    LevelSketch& spike(const std::string& id, int i, int j, Face face, int phase);
    /// The 15-part larva in its rest pose on the top face of the block in cell (i, j); display IDs
    /// L01 (head) to L15 (tail).
    LevelSketch& larva(int i, int j, bool mirrored = false);

    /// The map data (autoreleased).
    MZMapData* build() const;

private:
    struct Item {
        std::string id;
        std::string bodyID;
        float x, y, rotation;
    };
    struct Joint {
        std::string type, start, end;
        float breakSecond;
    };
    float width;
    float height;
    std::vector<Item> items;
    std::vector<Joint> joints;
    std::vector<std::pair<std::string, std::string>> motions;
};

/// The map layer's parent: counts the ends of the level and keeps the float amplitude.
class TestHost : public MZLayer, public MapLayerHost {
public:
    static TestHost* create();
    void completeGame() override { ++completions; }
    float getWaveH() override { return waveH; }
    void setWaveH(float value) override { waveH = value; }

    int completions = 0;
    float waveH = 4;
};

/// Frames of one second at the harness's 60 frames per second.
constexpr int FPS = 60;

/// Builds a sketch into a running map layer and steps it.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the level (guide mode on by default, so that no block tick runs unless a test calls one)
    /// and runs the frame in which the scene enters.
    MapLayer* build(const LevelSketch& sketch, bool guideMode = true);
    /// Runs `frames` frames of 1/60 s.
    void frames(int count);
    /// Runs whole frames for about `seconds`.
    void seconds(float value);

    ActorBase* actor(const std::string& id) const;
    template <class T>
    T* actorAs(const std::string& id) const {
        return dynamic_cast<T*>(actor(id));
    }
    ActorLarvaLegBody* head() const { return map->getLarvaHead(); }
    ActorLarvaLegBody* tail() const { return map->getLarvaTail(); }
    /// The larva part of joint order `order` (1 = head).
    ActorLarvaBody* part(int order) const;
    /// The largest distance in points between the two anchors of a larva revolute joint.
    float largestStretch() const;
    /// Takes the larva's chain apart: every joint between its parts goes, so that every part but the legs
    /// (held by their blocks or sensors) floats free and an extra push on a part shows in its velocity.
    void takeTheChainApart();
    /// The linear velocity of every larva part (index = joint order - 1).
    std::vector<b2Vec2> velocities() const;
    /// The velocity one extra force `push` (newtons) gives the free part of joint order `order` over one
    /// frame: two world steps of 1/60 s, each followed by the parts' linear damping of 2.
    b2Vec2 expectedKick(int order, b2Vec2 push) const;
    /// Whether the level failed or was won, as the host heard it.
    int completions() const { return host ? host->completions : 0; }
    /// The number of effects started since the last call (sound playbacks are numbered in order).
    int effectsStarted();

    std::unique_ptr<eng::Harness> harness;
    TestHost* host = nullptr;
    MapLayer* map = nullptr;

private:
    int nextAudioId = -1;
};

}  // namespace actortest
