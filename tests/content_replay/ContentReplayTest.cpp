// The game's levels m_001 ... m_075: each is replayed headless through the real map layer with every
// solution its source records, and must end as recorded (at least one solution wins: a level counts only
// when its replay reaches the finish). Each level's map also has to fit the screens and keep to the order in
// which the game introduces its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ActorLarvaLegBody.h"
#include "LevelReplay.h"
#include "MapLayer.h"
#include "content_replay/LevelSolutions.h"

namespace {

using replaytest::LevelMap;
using replaytest::Solution;

constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 75;

// Frames the replay may run past the last tap: a gated step waits up to 0.65 s for its window, and the
// tail's step onto the finish is done 0.4 s after it starts.
constexpr double WIN_WITHIN = 1.3;
// The widest map (eight columns) whose outer side faces the larva may walk on.
constexpr float WIDEST_WALKED_ROUND = 44 * 8;
// How long a solution that ends in a failure or with the larva still walking is watched after its last tap.
constexpr double WATCH_AFTER = 3.0;

std::string mapPath(int level) {
    return std::string(WRIMBLE_RESOURCE_ROOT) + "/app_xml/" + replaytest::levelFileName(level);
}

LevelOutcome outcomeOf(const std::string& expect) {
    if (expect == "win") return LevelOutcome::Won;
    if (expect == "fail") return LevelOutcome::Failed;
    return LevelOutcome::Running;
}

std::string levelName(const ::testing::TestParamInfo<int>& info) {
    std::string name = replaytest::levelFileName(info.param);
    return name.substr(0, name.find('.'));
}

class LevelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT);
        map = replaytest::readLevelMap(mapPath(GetParam()));
        ASSERT_TRUE(map.ok) << mapPath(GetParam()) << " is missing or damaged";
    }

    LevelMap map;
};

class LevelReplayTest : public LevelTest {};

TEST_P(LevelReplayTest, EndsAsEachRecordedSolutionSays) {
    int wins = 0;
    for (const Solution& s : map.solutions) {
        SCOPED_TRACE("solution " + s.name);
        ASSERT_FALSE(s.taps.empty());
        const LevelOutcome expected = outcomeOf(s.expect);
        wins += expected == LevelOutcome::Won ? 1 : 0;

        LevelReplay replay;
        ASSERT_TRUE(replay.build(replaytest::levelFileName(GetParam())));
        for (double t : s.taps) replay.tapAt(LevelReplay::frameAt(t));
        const double last = s.taps.back();
        const int32_t end =
            LevelReplay::frameAt(last + (expected == LevelOutcome::Won ? WIN_WITHIN : WATCH_AFTER));
        // Where the legs stood (not while they stepped), across the map.
        float leftmost = map.width, rightmost = 0;
        MapLayer* layer = replay.getMapLayer();
        while (replay.getFrame() < end && replay.getHost()->getCompleteCount() == 0) {
            replay.step();
            if (layer->getIsDroppedLarva()) continue;
            for (ActorLarvaLegBody* leg : {layer->getLarvaHead(), layer->getLarvaTail()}) {
                if (leg->getIsStepMode()) continue;
                leftmost = std::min(leftmost, leg->getActorSkin()->getPosition().x);
                rightmost = std::max(rightmost, leg->getActorSkin()->getPosition().x);
            }
        }
        const LevelReplayResult result = replay.getResult();

        EXPECT_EQ(result.outcome, expected) << "reason \"" << result.reason << "\" at frame " << result.frame;
        if (expected == LevelOutcome::Won) {
            // The last tap is the tail's step onto the finish.
            EXPECT_GE(result.frame, LevelReplay::frameAt(last + 0.4) - 1);
            EXPECT_EQ(result.reason, "finish");
            EXPECT_EQ(result.completeCount, 1);
            // A larva on an outer side face sticks out about 47 points past the map: on the narrowest screen
            // only maps of up to eight columns leave room for that.
            if (map.width > WIDEST_WALKED_ROUND) {
                EXPECT_GE(leftmost, 0) << "a leg stood on the left face of the first column";
                EXPECT_LE(rightmost, map.width - 11) << "a leg stood on the right face of the last column";
            }
        } else if (expected == LevelOutcome::Running) {
            EXPECT_FALSE(replay.getMapLayer()->getIsDroppedLarva());
            EXPECT_EQ(result.completeCount, 0);
        } else {
            EXPECT_EQ(result.completeCount, 1);
        }
    }
    EXPECT_GE(wins, 1) << "no recorded solution wins the level";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayTest, ::testing::Range(FIRST_LEVEL, LAST_LEVEL + 1), levelName);

// Where the game's pages and bubbles introduce a block, the levels follow: moving blocks are common from the
// thunderbolt's level 5 on, bombs begin at 26 (one bomb alone, with time to cross it), spikes at 51 (one
// alone).
class LevelContentTest : public LevelTest {};

TEST_P(LevelContentTest, FitsTheScreensAndKeepsTheOrderOfTheBlocks) {
    const int level = GetParam();
    // The narrowest screen holds ten columns; a map of up to three block rows is 176 points high, of four
    // 220.
    EXPECT_GE(map.width, 44 * 3);
    EXPECT_LE(map.width, 44 * 10);
    EXPECT_TRUE(map.height == 176 || map.height == 220) << map.height;
    EXPECT_EQ(map.finishBlocks, 1);
    // The view is placed by the static blocks: a moving block above them would rise into the buttons at the
    // top.
    EXPECT_LE(map.highestMovingRow, map.highestStaticRow);

    if (level >= 5 && level <= 25) {
        EXPECT_GE(map.movingBlocks, 1) << "levels 5 to 25 are about moving blocks";
    }
    if (level < 26) {
        EXPECT_EQ(map.bombs, 0) << "no bomb before the bomb's page at level 26";
    } else if (level <= 50) {
        EXPECT_GE(map.bombs, 1) << "levels 26 to 50 are about bombs";
    }
    if (level < 51) {
        EXPECT_EQ(map.spikes, 0) << "no spike before the spike's page at level 51";
    } else {
        EXPECT_GE(map.spikes, 1) << "levels 51 to 75 are about spikes";
    }
    if (level == 26) {
        EXPECT_EQ(map.bombs, 1);
        EXPECT_EQ(map.movingBombs, 0);
        EXPECT_GE(map.lowestBombCount, 5) << "the first bomb leaves time to cross it";
    }
    if (level == 51) {
        EXPECT_EQ(map.spikes, 1);
        EXPECT_EQ(map.bombs, 0);
    }
    // Every bomb can be crossed: a top face takes four gated steps, one a tick.
    if (map.bombs > 0) {
        EXPECT_GE(map.lowestBombCount, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::Range(FIRST_LEVEL, LAST_LEVEL + 1), levelName);

}  // namespace
