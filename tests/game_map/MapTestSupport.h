#pragma once
// What the map layer tests share: the content of the build tree, the maps of their own (compiled from
// tests/fixtures/game_map), a replay fixture, and small readers of the larva's state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelReplay.h"
#include "engine/core/Types.h"

class ActorLarvaBody;
class ActorLarvaLegBody;
class MapLayer;

namespace maptest {

/// Points the file lookup at the build tree's content (and `firstDir`, when given, before it).
void useBuildContent(const std::string& firstDir = "");
/// One of the content's test maps ("t_row" -> "test/t_row.xml").
std::string contentMap(const std::string& stem);
/// One of the maps of these tests ("f_warn" -> the compiled f_warn.xml).
std::string fixtureMap(const std::string& stem);
/// Frames of the given times in seconds.
std::vector<int32_t> frames(const std::vector<double>& seconds);

/// Skin position and rotation of a leg.
eng::Vec2 position(const ActorLarvaLegBody* leg);
float rotation(const ActorLarvaLegBody* leg);
/// The larva part of that joint order (1 = head), or null.
ActorLarvaBody* part(MapLayer* map, int jointOrder);
/// The largest distance in points between the two anchors of a revolute joint between inner larva parts
/// (joint orders 2 to 13, the joints the tearing test watches).
float innerStretch(MapLayer* map);
/// Whether the effect was played within its replay block time: asking for it again is refused.
bool isSoundBlocked(const std::string& name);

/// A replay of one map, with its own content set-up; every test gets a fresh director.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { useBuildContent(); }

    /// A new replay in place of the current one (the old one ends its director first).
    void fresh() {
        replay.reset();
        replay = std::make_unique<LevelReplay>();
    }
    /// Builds the map (a content test map or a fixture map); fails the test when it cannot.
    void build(const std::string& path, bool guideMode = false);
    /// Taps at each of the times in seconds.
    void tapAt(const std::vector<double>& seconds);
    /// Runs to the time in seconds after the build.
    void runTo(double seconds);
    MapLayer* map() const { return replay->getMapLayer(); }
    ActorLarvaLegBody* head() const;
    ActorLarvaLegBody* tail() const;

    std::unique_ptr<LevelReplay> replay = std::make_unique<LevelReplay>();
};

}  // namespace maptest
