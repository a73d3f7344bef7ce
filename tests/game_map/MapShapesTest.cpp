// Levels of other shapes than the shipped ones: where the map sits, how large it is, how many blocks it
// has, where the larva starts and how long it is, how many finish blocks there are. Each one either plays
// to its end or is refused with one log line that names its file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MapLayer.h"
#include "game_map/MapTestSupport.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "mezarinCppLibs/physics/MZMotionData.h"
#include "support/LogCapture.h"

namespace {

using eng::Vec2;

MZDisplayData* block(const std::string& id, Vec2 at) {
    MZDisplayData* d = MZDisplayData::create();
    d->setDisplayID(id);
    d->setBodyID("blockStaticA1");
    d->setPosition(at);
    return d;
}

void shiftItems(MZMapData* data, Vec2 by) {
    for (MZDisplayData* d : data->getDisplayDataVec()) d->setPosition(d->getPosition() + by);
}

bool isLarva(const MZDisplayData* d) {
    return d->getBodyID().rfind("larva", 0) == 0;
}

// Erases the items, and the joints that name them (a pin whose end names no actor would hold its start
// to the world's bounds).
void eraseItems(MZMapData* data, const std::function<bool(const MZDisplayData*)>& which) {
    eng::RefVector<MZDisplayData>& items = data->getDisplayDataVec();
    std::set<std::string> erased;
    for (MZDisplayData* d : items.snapshot()) {
        if (!which(d)) continue;
        erased.insert(d->getDisplayID());
        items.eraseObject(d);
    }
    auto names = [&erased](const std::string& end) { return erased.count(end.substr(0, end.find('.'))) > 0; };
    eng::RefVector<MZJointData>& joints = data->getJointDataVec();
    for (MZJointData* j : joints.snapshot()) {
        if (names(j->getStartID()) || names(j->getEndID())) joints.eraseObject(j);
    }
}

// The larva turned upside down under its start block (cell (0, 0) of t_row, from y 11 to 44).
void larvaUnderItsBlock(MZMapData* data) {
    for (MZDisplayData* d : data->getDisplayDataVec()) {
        if (!isLarva(d)) continue;
        d->setPosition(Vec2(33 - d->getPosition().x, 55 - d->getPosition().y));
        d->setRotation(d->getRotation() + 180);
    }
}

void addMovingBlock(MZMapData* data, const std::string& track) {
    MZDisplayData* d = block("MM", {88, 99});
    d->setBodyID("blockDynamicA1");
    data->getDisplayDataVec().pushBack(d);
    MZMotionData* motion = MZMotionData::create();
    motion->setDisplayID("MM");
    motion->setMove(track);
    data->getMotionDataVec().pushBack(motion);
}

struct Shape {
    const char* name;
    std::string map;
    LevelReplay::MapEditor edit;
    /// Refused: a part of the one log line. Played: empty.
    std::string refusal;
    /// Played: how a tap every second for 30 s leaves it.
    LevelOutcome end = LevelOutcome::Won;
};

Shape plays(const char* name, const std::string& map, LevelReplay::MapEditor edit,
            LevelOutcome end = LevelOutcome::Won) {
    return {name, map, std::move(edit), "", end};
}

Shape refused(const char* name, const std::string& map, LevelReplay::MapEditor edit,
              const std::string& line) {
    return {name, map, std::move(edit), line, LevelOutcome::Running};
}

class MapShapes : public maptest::ReplayTest {
protected:
    // Builds the shape and either plays it with a tap every second or checks the one line of its refusal.
    void check(const Shape& s) {
        SCOPED_TRACE(s.name);
        fresh();
        wtest::LogCapture logs;
        const bool built = replay->build(s.map, false, s.edit);
        std::vector<std::string> mapLines;
        for (const std::string& line : logs.lines) {
            if (line.rfind("I/MapLayer: ", 0) == 0) mapLines.push_back(line);
        }
        if (!s.refusal.empty()) {
            EXPECT_FALSE(built);
            ASSERT_EQ(mapLines.size(), 1u) << (mapLines.empty() ? "" : mapLines[0]);
            const std::string file = s.map.substr(s.map.rfind('/') + 1);
            EXPECT_NE(mapLines[0].find(file), std::string::npos) << mapLines[0];
            EXPECT_NE(mapLines[0].find(s.refusal), std::string::npos) << mapLines[0];
            EXPECT_NE(mapLines[0].find("the level is not built"), std::string::npos) << mapLines[0];
            return;
        }
        ASSERT_TRUE(built);
        for (int t = 1; t <= 30; ++t) replay->tapAt(LevelReplay::frameAt(t));
        const LevelReplayResult r = replay->run(LevelReplay::frameAt(31), 60);
        EXPECT_EQ(r.outcome, s.end) << r.reason;
        EXPECT_EQ(r.completeCount, s.end == LevelOutcome::Running ? 0 : 1);
        const eng::Rect area = map()->getAreaShapeRect();
        EXPECT_GT(area.size.width, 0);
        EXPECT_GT(area.size.height, 0);
    }
};

// A tail lifted off the start block's top face.
void liftTail(MZMapData* data) {
    for (MZDisplayData* d : data->getDisplayDataVec()) {
        if (d->getDisplayID() == "L15") d->setPosition(d->getPosition() + Vec2(0, 22));
    }
}

// Blocks in ten columns from just above t_row's blocks upwards, far past the ceiling.
void pileUp(MZMapData* data) {
    for (int i = 0; i < 900; ++i) {
        const Vec2 at(static_cast<float>(44 * (i % 10)), static_cast<float>(44 * (i / 10) + 143));
        data->getDisplayDataVec().pushBack(block("X" + std::to_string(i), at));
    }
}

void tallBlock(MZMapData* data) {
    data->setHeight(4000);
    data->getDisplayDataVec().pushBack(block("X", {132, 1000}));
}

// Blocks in one cell away from the walk, as many as the map then holds.
void crowdOneCell(MZMapData* data, size_t itemsInAll) {
    for (int i = 0; data->getDisplayDataVec().size() < itemsInAll; ++i)
        data->getDisplayDataVec().pushBack(block("X" + std::to_string(i), {308, 99}));
}

void noBodyParts(MZMapData* data) {
    eraseItems(data, [](const MZDisplayData* d) { return d->getBodyID() == "larvaBody"; });
}

// Head, two body parts and tail.
void fourParts(MZMapData* data) {
    eraseItems(data, [](const MZDisplayData* d) {
        return d->getBodyID() == "larvaBody" && d->getDisplayID() != "L02" && d->getDisplayID() != "L14";
    });
}

// Two more body parts in the middle of the arch, after L08, chained in as the others are.
void seventeenParts(MZMapData* data) {
    eng::RefVector<MZDisplayData>& items = data->getDisplayDataVec();
    size_t at = 0;
    while (at < items.size() && items.at(at)->getDisplayID() != "L08") ++at;
    ASSERT_LT(at, items.size());
    const MZDisplayData* top = items.at(at);
    for (const char* id : {"L08b", "L08a"}) {
        MZDisplayData* d = MZDisplayData::create();
        d->setDisplayID(id);
        d->setBodyID("larvaBody");
        d->setPosition(top->getPosition() + Vec2(0, id[3] == 'a' ? 3.0f : 6.0f));
        d->setRotation(top->getRotation());
        items.insert(at + 1, d);
    }
    // The joints from L08 now end on L08a; L08a and L08b get theirs, down to L09.
    for (MZJointData* j : data->getJointDataVec()) {
        if (j->getStartID().rfind("L08.", 0) == 0) j->setEndID("L08a" + j->getEndID().substr(3));
    }
    for (const auto& [from, to] : {std::pair{"L08a", "L08b"}, std::pair{"L08b", "L09"}}) {
        for (const char* point : {"joint", "back", "tendon"}) {
            MZJointData* j = MZJointData::create();
            const bool pin = std::string(point) == "joint";
            j->setJointType(pin ? MZJointData::TYPE_REVOLUTE : MZJointData::TYPE_DISTANCE);
            j->setStartID(std::string(from) + "." + point);
            j->setEndID(pin ? std::string(to) : std::string(to) + "." + point);
            j->setEnableLimit(pin);
            data->getJointDataVec().pushBack(j);
        }
    }
}

TEST_F(MapShapes, MapsThatCannotBeShownOrStartedAreRefusedWithOneLine) {
    const std::string row = maptest::contentMap("t_row");
    const std::string outside = "outside the level's bounds";
    const std::string noSize = "is not a size";
    const std::vector<Shape> shapes = {
        refused(
            "left of the screen", row,
            [](MZMapData* d) {
                shiftItems(d, {-3000, 0});
            },
            outside),
        refused(
            "under the floor", row,
            [](MZMapData* d) {
                shiftItems(d, {0, -3000});
            },
            outside),
        refused(
            "far up and right", row,
            [](MZMapData* d) {
                shiftItems(d, {1e6f, 1e6f});
            },
            outside),
        // The map is centred on the screen: its blocks at the left lie beyond the left wall.
        refused(
            "much wider than the screen", row, [](MZMapData* d) { d->setWidth(4000); }, outside),
        refused("900 blocks up past the ceiling", row, pileUp, outside),
        // More than a level on the screen can use: the broad phase would take gigabytes.
        refused(
            "1001 items", row, [](MZMapData* d) { crowdOneCell(d, 1001); }, "1001 items (at most 1000)"),
        refused("taller than the screen", row, tallBlock, "more than the screen's 320"),
        refused(
            "negative width", row, [](MZMapData* d) { d->setWidth(-400); }, noSize),
        refused(
            "negative height", row, [](MZMapData* d) { d->setHeight(-1000); }, noSize),
        refused(
            "width not a number", row, [](MZMapData* d) { d->setWidth(NAN); }, noSize),
        refused(
            "infinite height", row, [](MZMapData* d) { d->setHeight(INFINITY); }, noSize),
        refused(
            "a height of 1e30", row, [](MZMapData* d) { d->setHeight(1e30f); }, noSize),
        refused(
            "no block under the larva", row,
            [](MZMapData* d) {
                eraseItems(d, [](const MZDisplayData* x) {
                    return !isLarva(x) && x->getBodyID().rfind("blockFinish", 0) != 0;
                });
            },
            "the larva's head stands on no block at the start"),
        refused("tail in the air", row, liftTail, "the larva's tail stands on no block at the start"),
        // Upside down under a block that sits so low that the arch reaches into the floor.
        refused(
            "larva upside down through the floor", row,
            [](MZMapData* d) {
                larvaUnderItsBlock(d);
                shiftItems(d, {0, -30});
            },
            outside),
    };
    for (const Shape& s : shapes) check(s);
}

TEST_F(MapShapes, OtherShapesThatFitThePlayingFieldPlayToTheirEnd) {
    const std::string row = maptest::contentMap("t_row");
    const std::vector<Shape> shapes = {
        plays("as shipped", row, nullptr),
        plays("larva upside down", row, larvaUnderItsBlock),
        plays("larva upside down next to the floor", row,
              [](MZMapData* d) {
                  larvaUnderItsBlock(d);
                  shiftItems(d, {0, -11});
              }),
        plays("no width", row, [](MZMapData* d) { d->setWidth(0); }),
        plays("much taller than its blocks", row, [](MZMapData* d) { d->setHeight(4000); }),
        plays("1000 items, most of them blocks in one cell", row,
              [](MZMapData* d) { crowdOneCell(d, 1000); }),
        plays("a track that leaves the map", row,
              [](MZMapData* d) { addMovingBlock(d, "100000,0|0,-100000|0,0"); }),
        plays("a track past every number", row,
              [](MZMapData* d) { addMovingBlock(d, "99999999999999999999,0|1e38,1e38"); }),
        plays("a larva of four parts", row, fourParts),
        plays("a larva of legs only", row, noBodyParts),
        plays("finish beside the start", maptest::fixtureMap("f_nextFinish"), nullptr),
        plays("two finish blocks", maptest::fixtureMap("f_twoFinish"), nullptr),
        plays("spikes on every face", maptest::fixtureMap("f_spikeFaces"), nullptr),
        plays("bombs", maptest::fixtureMap("f_bombRow"), nullptr),
        plays("a single block", maptest::fixtureMap("f_single"), nullptr, LevelOutcome::Running),
        // The ferry carries the larva thirty cells away, through the wall: it tears, and the level ends.
        plays(
            "a ferry track out through the wall", maptest::contentMap("t_ferry"),
            [](MZMapData* d) { d->getMotionDataVec().at(0)->setMove("0,0|0,0|0,0|30,0|30,0|30,0"); },
            LevelOutcome::Failed),
        plays("a larva of seventeen parts", row, seventeenParts),
    };
    for (const Shape& s : shapes) check(s);
}

}  // namespace
