// The level compiler: a good source becomes a map with the elements and attributes the game's map reader
// takes, every bad source is refused with "file:line: message" and leaves no map behind, and the output is
// the same on every run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LevelsSupport.h"
#include "content/levels/Compiler.h"
#include "support/Command.h"
#include "support/TempDir.h"

using levels_test::Document;
using levels_test::Element;
using wtest::TempDir;

namespace {

// Ends in a slash because the fixture names are appended to it directly.
const std::string kFixtures = std::string(WRIMBLE_FIXTURES_DIR) + "/content_levels/";

// The attribute names without their order. Comparing whole sets makes an unexpected attribute fail
// a test just as a missing one does.
std::set<std::string> names(const Element& e) {
    return {e.attrOrder.begin(), e.attrOrder.end()};
}

// Compiles a fixture into the caller's folder and reads the map back. A refusal is recorded with
// EXPECT, since ASSERT cannot be used in a function that returns a value. The caller therefore
// still gets a document after a failure and has to check its ok flag before using the elements.
Document compileFixture(const TempDir& dir, const std::string& fixture) {
    std::string error, out = dir / "map.xml";
    EXPECT_TRUE(levels::compileFile(kFixtures + fixture, out, &error)) << error;
    return levels_test::readXml(out);
}

// Where one item is expected: position in map units and rotation in degrees, both as they stand in
// the written map.
struct ItemCase {
    const char* id;
    const char* body;
    double x, y, rotation;
};

}  // namespace

TEST(LevelCompiler, WritesTheMapElementsTheReaderTakes) {
    TempDir dir;
    Document doc = compileFixture(dir, "every_kind.lvl");
    ASSERT_TRUE(doc.ok);
    ASSERT_FALSE(doc.elements.empty());
    const Element& root = doc.elements[0];
    EXPECT_EQ(root.name, "map");
    EXPECT_EQ(names(root), (std::set<std::string>{"x", "y", "width", "height"}));
    EXPECT_EQ(root.get("x"), "0");
    EXPECT_EQ(root.get("y"), "0");
    // The fixture is 7 columns by 4 rows of 44 units, so the map is 308 by 176.
    EXPECT_EQ(root.num("width"), 7 * 44);
    EXPECT_EQ(root.num("height"), 4 * 44);
    for (size_t k = 1; k < doc.elements.size(); ++k) {
        const Element& e = doc.elements[k];
        // Starts at 1 to skip the root. Depth 1 means that each of the others is a direct child of
        // the map, with nothing nested deeper.
        EXPECT_EQ(e.depth, 1) << e.name;
        EXPECT_TRUE(e.name == "item" || e.name == "motion" || e.name == "joint" || e.name == "solution")
            << e.name;
    }
    // Each item carries all six attributes, also when its rotation or deep is 0.
    for (const Element* e : doc.all("item"))
        EXPECT_EQ(names(*e), (std::set<std::string>{"displayID", "bodyID", "x", "y", "rotation", "deep"}))
            << e->get("displayID");
    for (const Element* e : doc.all("motion"))
        EXPECT_EQ(names(*e), (std::set<std::string>{"displayID", "move"}));
}

TEST(LevelCompiler, PlacesBlocksSpikesAndTheLarvaByCell) {
    TempDir dir;
    Document doc = compileFixture(dir, "every_kind.lvl");
    ASSERT_TRUE(doc.ok);
    // Blocks by their lower-left corner (44i, 44j + 11), lowest row first; spikes on the outside of their
    // faces, rotated so that their 33 x 11 region leaves the face; then the larva, head first.
    const ItemCase expected[] = {
        {"S5_0", "blockStaticA1", 220, 11, 0},   {"S0_1", "blockStaticA1", 0, 55, 0},
        {"B1_1", "blockBombA1", 44, 55, 0},      {"S2_1", "blockStaticA1", 88, 55, 0},
        {"F5_1", "blockFinishA1", 220, 55, 0},   {"M3_2", "blockDynamicA1", 132, 99, 0},
        {"K5_0B", "spikeA1", 253, 11, 180},      {"K5_0R", "spikeA1", 253, 44, -90},
        {"K0_1L", "spikeA1", 0, 55, 90},         {"K0_1T", "spikeA1", 0, 88, 0},
        {"L01", "larvaHeadB", 93.5, 93.5, 0},    {"L02", "larvaBodyB", 96.14, 99.64, 39},
        {"L08", "larvaBodyB", 104.5, 131.67, 0}, {"L14", "larvaBodyB", 112.86, 99.64, -39},
        {"L15", "larvaTailB", 115.5, 93.5, 0},
    };
    std::vector<const Element*> items = doc.all("item");
    // Blocks, spikes and larva parts. With the exact count, an item that is not in the table
    // cannot slip in unnoticed.
    ASSERT_EQ(items.size(), 6u + 4u + 15u);
    for (const ItemCase& c : expected) {
        const Element* e = doc.find("item", "displayID", c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->get("bodyID"), c.body) << c.id;
        // The map's text is parsed back to a number and compared almost exactly, so a position
        // written with more digits, such as 96.1403 for 96.14, would fail.
        EXPECT_DOUBLE_EQ(e->num("x"), c.x) << c.id;
        EXPECT_DOUBLE_EQ(e->num("y"), c.y) << c.id;
        EXPECT_DOUBLE_EQ(e->num("rotation"), c.rotation) << c.id;
        EXPECT_EQ(e->get("deep"), "0") << c.id;
    }
    // Lookup by id above says nothing about order, so the blocks and spikes are compared again by
    // index.
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(items[k]->get("displayID"), expected[k].id);
    // The table holds only five of the larva's fifteen parts. This loop covers the id and the body
    // of each one: the head at index 0, the tail at index 14 and body parts between them.
    for (int k = 0; k < 15; ++k) {
        char id[8];
        std::snprintf(id, sizeof id, "L%02d", k + 1);
        EXPECT_EQ(items[10 + k]->get("displayID"), id) << "larva parts must follow each other, head first";
        EXPECT_EQ(items[10 + k]->get("bodyID"), k == 0    ? "larvaHeadB"
                                                : k == 14 ? "larvaTailB"
                                                          : "larvaBodyB");
    }
}

TEST(LevelCompiler, WritesTracksCountsPhasesAndSolutions) {
    TempDir dir;
    Document doc = compileFixture(dir, "every_kind.lvl");
    ASSERT_TRUE(doc.ok);
    std::vector<const Element*> motions = doc.all("motion");
    ASSERT_EQ(motions.size(), 2u);
    EXPECT_EQ(motions[0]->get("displayID"), "B1_1");
    // A track is written as x,y offsets from the block's own cell, joined by '|'. The map has no
    // repeat sign: a block that waits has its offset written again, as in the 0,0|0,0 of the next
    // track.
    EXPECT_EQ(motions[0]->get("move"), "0,0|0,-1");
    EXPECT_EQ(motions[1]->get("displayID"), "M3_2");
    EXPECT_EQ(motions[1]->get("move"), "0,0|0,0|1,0|1,-1");

    // After the larva's 42 joints: one revolute entry per bomb (its count) and per spike (its phase).
    std::vector<const Element*> joints = doc.all("joint");
    // The larva's joints, one bomb and four spikes give 47 entries, and nothing else may add a
    // joint.
    ASSERT_EQ(joints.size(), 42u + 1u + 4u);
    // Bombs come before spikes, and the spikes are in the order of their items. A phase of 0 is
    // written like any other value, as for K0_1L.
    const std::pair<const char*, const char*> carriers[] = {
        {"B1_1", "6"}, {"K5_0B", "2"}, {"K5_0R", "4"}, {"K0_1L", "0"}, {"K0_1T", "1"}};
    for (size_t k = 0; k < 5; ++k) {
        const Element& j = *joints[42 + k];
        // These entries name a single body and have no endID, which sets them apart from the
        // revolute joints that link the larva's parts.
        EXPECT_EQ(names(j), (std::set<std::string>{"jointType", "startID", "breakSecond"}));
        EXPECT_EQ(j.get("jointType"), "revolute");
        EXPECT_EQ(j.get("startID"), carriers[k].first);
        EXPECT_EQ(j.get("breakSecond"), carriers[k].second);
    }

    std::vector<const Element*> solutions = doc.all("solution");
    ASSERT_EQ(solutions.size(), 2u);
    EXPECT_EQ(solutions[0]->get("name"), "quick");
    EXPECT_EQ(solutions[0]->get("expect"), "win");
    // The times appear as text, "1.0" beside "3", so they are not brought to one number format on
    // the way into the map.
    EXPECT_EQ(solutions[0]->get("taps"), "1.0 2.5 3");
    EXPECT_EQ(solutions[1]->get("name"), "idle");
    EXPECT_EQ(solutions[1]->get("expect"), "none");
    EXPECT_EQ(solutions[1]->get("taps"), "0.25");
}

// Fifteen parts make 14 neighbouring pairs with three joints each, which gives 42. They come first
// in the map, and the entries for bombs and spikes follow them.
TEST(LevelCompiler, JoinsTheLarvaWithFortyTwoJoints) {
    TempDir dir;
    Document doc = compileFixture(dir, "every_kind.lvl");
    ASSERT_TRUE(doc.ok);
    std::vector<const Element*> joints = doc.all("joint");
    // Only a lower bound, because the fixture's bomb and spikes add entries of their own. It keeps
    // the indexes below in range.
    ASSERT_GE(joints.size(), 42u);
    for (int k = 1; k <= 14; ++k) {
        char a[8], b[8];
        std::snprintf(a, sizeof a, "L%02d", k);
        std::snprintf(b, sizeof b, "L%02d", k + 1);
        // The three joints of pair k start at index 3 * (k - 1): 0 to 2 for L01 and L02, 39 to 41
        // for L14 and L15. Within a pair the order is revolute, back, tendon.
        const Element& rev = *joints[3 * (k - 1)];
        const Element& back = *joints[3 * (k - 1) + 1];
        const Element& tendon = *joints[3 * (k - 1) + 2];
        EXPECT_EQ(rev.get("jointType"), "revolute");
        // The revolute joint names a point on the first part but the plain id of the second. The
        // two distance joints name a point on both parts, so the names joint, back and tendon must
        // match the points of the larva's bodies.
        EXPECT_EQ(rev.get("startID"), std::string(a) + ".joint");
        EXPECT_EQ(rev.get("endID"), b);
        EXPECT_EQ(rev.get("enableLimit"), "true");
        EXPECT_EQ(back.get("jointType"), "distance");
        EXPECT_EQ(back.get("startID"), std::string(a) + ".back");
        EXPECT_EQ(back.get("endID"), std::string(b) + ".back");
        EXPECT_EQ(tendon.get("jointType"), "distance");
        EXPECT_EQ(tendon.get("startID"), std::string(a) + ".tendon");
        EXPECT_EQ(tendon.get("endID"), std::string(b) + ".tendon");
    }
}

// The two runs write to different file names, so neither the output path nor anything else that
// differs between runs may get into the map.
TEST(LevelCompiler, IsTheSameOnEveryRun) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(levels::compileFile(kFixtures + "every_kind.lvl", dir / "a.xml", &error)) << error;
    ASSERT_TRUE(levels::compileFile(kFixtures + "every_kind.lvl", dir / "b.xml", &error)) << error;
    // Two empty files would be equal as well, so the first is checked for content.
    EXPECT_FALSE(wtest::readFile(dir / "a.xml").empty());
    EXPECT_EQ(wtest::readFile(dir / "a.xml"), wtest::readFile(dir / "b.xml"));
}

TEST(LevelCompiler, MakesTheOutputFolder) {
    TempDir dir;
    // Two levels of folders are missing here, and the compiler has to create both.
    std::string error, out = dir / "deep/er/map.xml";
    ASSERT_TRUE(levels::compileFile(kFixtures + "every_kind.lvl", out, &error)) << error;
    EXPECT_TRUE(levels_test::readXml(out).ok);
    // Nothing but the map is left in the folder (no temporary file).
    int files = 0;
    // Adds 1 for each regular file, so a temporary file left beside the map would make the count
    // 2.
    for (const auto& e : std::filesystem::directory_iterator(dir / "deep/er")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

namespace {

struct BadSource {
    const char* what;
    const char* text;
    int line;
    const char* message;  // a part of the message
};

// A 4 x 3 level whose lines the cases below extend.
#define GRID3 "grid\n....\n....\n#.#F\nend\n"
// Fits any grid whose lower-left cell is a block with an empty cell above it. Cases with another
// fault use it so that a missing larva is not what gets reported.
#define LARVA "larva 0,0 right\n"
// The start block (0,1) with a moving block diagonally above and ahead of it, whose left face the head
// climbs.
#define LIFT_GRID "grid\n....\n.M..\n#..F\n....\nend\nlarva 0,1 right\n"

// Track points count as block ticks from 1 and repeat. In "collision in a later period" the
// periods are 2 and 3: the first block is in (2,0) on even ticks, the second on multiples of 3, so
// they share the cell on tick 6. On tick 3 one enters as the other leaves, which is allowed. The
// late ferries are in the gap on tick 84 of 97 and 38 of 89. 6001 is 61 * 97 + 84 and also 67 * 89
// + 38, within their common period of 8633 ticks, so a check of the first few rounds would not
// find it.
const BadSource kBadSources[] = {
    {"no grid", "larva 0,0 right\n", 1, "the level has no grid"},
    {"grid not closed", "grid\n..\n#.\n", 1, "not closed with 'end'"},
    {"ragged grid", "grid\n...\n#.\nend\n", 3, "grid row of 2 cells; the first row has 3"},
    {"unknown cell", "grid\n..\n#x\nend\n" LARVA, 3, "unknown cell 'x' at column 1"},
    {"empty grid row", "grid\n..\n\n#.\nend\n", 3, "empty row inside the grid"},
    {"empty grid", "grid\nend\n", 1, "the grid has no rows"},
    {"too wide", "grid\n...........\n#..........\nend\n" LARVA, 2, "11 columns wide"},
    {"too many rows", "grid\n.\n.\n.\n.\n.\n#\nend\n" LARVA, 1, "the grid has 6 rows"},
    {"one row", "grid\n#.\nend\n" LARVA, 1, "the grid has 1 row; 2 to 5 are allowed"},
    {"second grid", GRID3 "grid\n..\n..\nend\n" LARVA, 6, "a second grid (the first starts on line 1)"},
    {"end without grid", GRID3 "end\n", 6, "'end' without a grid"},
    {"words after grid", "grid 4 3\n....\nend\n", 1, "'grid' takes nothing on its line"},
    {"unknown line", GRID3 LARVA "wall 1,0\n", 7, "unknown line 'wall'"},
    {"no larva", GRID3 "\n# the end\n", 7, "the level has no 'larva' line"},
    {"no finish", "grid\n....\n....\n#.#.\nend\n" LARVA, 1, "the level has no finish block (F)"},
    {"larva on nothing", GRID3 "larva 1,0 right\n", 6, "no block in cell (1,0)"},
    {"larva under a block", "grid\n....\n#...\n#..F\nend\nlarva 0,0 right\n", 6,
     "needs the cell (0,1) above its block empty"},
    {"larva on the top row", "grid\n#...\n...F\nend\nlarva 0,1 right\n", 5,
     "the grid needs a row above (0,1)"},
    {"larva direction", GRID3 "larva 0,0 up\n", 6, "expected: larva i,j right|left"},
    {"second larva", GRID3 LARVA "larva 2,0 left\n", 7, "a second 'larva' line (the first is line 6)"},
    {"cell outside", GRID3 "larva 4,0 right\n", 6, "cell (4,0) is outside the 4 x 3 grid"},
    {"cell text", GRID3 "larva a,0 right\n", 6, "'a,0' is not a cell i,j"},
    {"moving block without track", "grid\n....\n....\n#M.F\nend\n" LARVA, 4,
     "the moving block at (1,0) has no track"},
    {"track on a plain block", GRID3 LARVA "track 2,0 0,0 1,0\n", 7, "only moving blocks (M) and bombs (B)"},
    {"track without points", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0\n", 7, "expected: track i,j"},
    {"second track", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0\ntrack 1,0 1,0\n", 8,
     "a second track for (1,0) (the first is line 7)"},
    {"track point text", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0 right\n", 7,
     "'right' is not a track point x,y"},
    {"empty track point", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0||1,0\n", 7,
     "empty track point"},
    {"bad repeat", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0*0\n", 7,
     "the repeat after '*' must be 1"},
    {"track leaves the grid", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0 0,-1\n", 7,
     "takes the block from (1,0) to (1,-1), outside the grid"},
    {"track onto a block", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0 2,0\n", 7,
     "runs it into the block from (3,0) on block tick 2"},
    {"track through a block", "grid\n.....\n.....\n#M#.F\nend\n" LARVA "track 1,0 2,0 0,0\n", 7,
     "runs it into the block from (2,0) on block tick 1"},
    {"diagonal past a corner", "grid\n....\n.#..\n#M.F\nend\n" LARVA "track 1,0 1,1 0,0\n", 7,
     "runs it into the block from (1,1) on block tick 1"},
    {"two moving blocks swap", "grid\n.....\n.....\n#MM.F\nend\n" LARVA "track 1,0 1,0\ntrack 2,0 -1,0\n", 7,
     "the track of the block at (1,0) runs it into the block from (2,0) on block tick 1"},
    {"collision in a later period",
     "grid\n.....\n.....\n#M.MF\nend\n" LARVA "track 1,0 0,0 1,0\ntrack 3,0 0,0*2 -1,0\n", 7,
     "on block tick 6"},
    // Tracks of 97 and 89 points: the two ferries first meet in the gap between them on tick 6001.
    {"ferries that meet late in their common period",
     "grid\n.....\n.....\n#M.MF\nend\n" LARVA "track 1,0 0,0*83 1,0 0,0*13\ntrack 3,0 0,0*37 -1,0 0,0*51\n",
     7, "the track of the block at (1,0) runs it into the block from (3,0) on block tick 6001"},
    {"bomb without count", "grid\n....\n....\n#B.F\nend\n" LARVA, 4, "the bomb at (1,0) has no 'bomb' count"},
    {"bomb count zero", "grid\n....\n....\n#B.F\nend\n" LARVA "bomb 1,0 0\n", 7,
     "must be a whole number from 1 to 99"},
    {"bomb count text", "grid\n....\n....\n#B.F\nend\n" LARVA "bomb 1,0 4.5\n", 7, "the bomb count '4.5'"},
    {"bomb on a plain block", GRID3 LARVA "bomb 2,0 4\n", 7, "the block at (2,0) is not a bomb (B)"},
    {"second bomb count", "grid\n....\n....\n#B.F\nend\n" LARVA "bomb 1,0 4\nbomb 1,0 5\n", 8,
     "a second count for the bomb at (1,0)"},
    {"spike on a moving block", "grid\n....\n....\n#M.F\nend\n" LARVA "track 1,0 0,0\nspike 1,0 top 0\n", 8,
     "spikes stand still"},
    {"spike on a bomb", "grid\n....\n....\n#B.F\nend\n" LARVA "bomb 1,0 4\nspike 1,0 top 0\n", 8,
     "spikes stand still"},
    {"spike face", GRID3 LARVA "spike 2,0 front 0\n", 7, "unknown face 'front'"},
    {"spike phase", GRID3 LARVA "spike 2,0 top 5\n", 7, "the spike phase '5' must be 0 to 4"},
    {"spike facing a block", "grid\n....\n....\n##.F\nend\n" LARVA "spike 0,0 right 1\n", 7,
     "the spike on the right face of (0,0) faces the block at (1,0)"},
    {"second spike on a face", GRID3 LARVA "spike 2,0 top 1\nspike 2,0 top 3\n", 8,
     "a second spike on the top face of (2,0) (the first is line 7)"},
    {"solution without taps", GRID3 LARVA "solution walk win\n", 7, "expected: solution name"},
    {"solution end", GRID3 LARVA "solution walk won 1.0\n", 7,
     "the expected end 'won' must be win, fail or none"},
    {"solution name", GRID3 LARVA "solution a.b win 1.0\n", 7, "'a.b' is not a solution name"},
    {"tap text", GRID3 LARVA "solution walk win 1.0 1.2345\n", 7, "'1.2345' is not a tap time"},
    {"negative tap", GRID3 LARVA "solution walk win -1\n", 7, "'-1' is not a tap time"},
    {"taps not increasing", GRID3 LARVA "solution walk win 1.0 2.0 2.0\n", 7,
     "tap times must increase: 2.0 after 2.0"},
    {"second solution name", GRID3 LARVA "solution walk win 1.0\nsolution walk fail 2.0\n", 8,
     "a second solution 'walk' (the first is line 7)"},
    {"trap arguments", GRID3 LARVA "trap 2,0\n", 7, "expected: trap i,j x,y"},
    {"trap of a plain block", GRID3 LARVA "trap 2,0 2,0\n", 7,
     "only moving blocks (M) and bombs (B) set traps"},
    {"trap cell text", LIFT_GRID "track 1,2 0,1 0,0\ntrap 1,2 up\n", 9, "'up' is not a cell x,y"},
    {"trap where the block stays longer", LIFT_GRID "track 1,2 0,0 0,1 0,0\ntrap 1,2 1,2\n", 9,
     "the block at (1,2) sets no trap at (1,2)"},
    {"trap of another cell", LIFT_GRID "track 1,2 0,1 0,0\ntrap 1,2 1,3\n", 9,
     "the block at (1,2) sets no trap at (1,3)"},
    {"second trap", LIFT_GRID "track 1,2 0,1 0,0\ntrap 1,2 1,2\ntrap 1,2 1,2\n", 10,
     "a second trap of the block at (1,2) at (1,2) (the first is line 9)"},
};

class LevelCompilerBadSource : public ::testing::TestWithParam<BadSource> {};

}  // namespace

TEST_P(LevelCompilerBadSource, NamesFileAndLineAndWritesNothing) {
    const BadSource& c = GetParam();
    TempDir dir;
    // The folder "out" does not exist yet. The first compile fails without leaving a map in it,
    // and the good compile further down creates it.
    std::string source = dir / "bad.lvl", out = dir / "out/bad.xml";
    wtest::writeFile(source, c.text);
    std::string error;
    EXPECT_FALSE(levels::compileFile(source, out, &error));
    // The path is the one given to the compiler, temporary folder included, so the message can be
    // followed straight to the source.
    std::string where = source + ":" + std::to_string(c.line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << "error: " << error << "\nexpected to start with: " << where;
    EXPECT_NE(error.find(c.message), std::string::npos) << "error: " << error << "\nexpected: " << c.message;
    EXPECT_FALSE(levels_test::exists(out));

    // A map left from an earlier, good version of the source goes too: no stale map outlives a broken source.
    ASSERT_TRUE(levels::compileFile(kFixtures + "every_kind.lvl", out, &error)) << error;
    // The same broken source again, now with a good map standing at the output. This time the
    // failure has to remove a file and not just refrain from writing one.
    EXPECT_FALSE(levels::compileFile(source, out, &error));
    EXPECT_FALSE(levels_test::exists(out));
    int files = 0;
    // The folder is sure to exist here, since the good compile above wrote into it; iterating a
    // missing folder would throw.
    for (const auto& e : std::filesystem::directory_iterator(dir / "out")) files += e.is_regular_file();
    EXPECT_EQ(files, 0) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Table, LevelCompilerBadSource, ::testing::ValuesIn(kBadSources),
                         [](const ::testing::TestParamInfo<BadSource>& info) {
                             std::string n;
                             // Turns a label such as "track onto a block" into track_onto_a_block.
                             // GoogleTest refuses two cases of one suite with the same name, so a
                             // new label has to differ in its letters or digits, not only in
                             // punctuation.
                             for (const char* p = info.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

namespace {

// What is at `path`, to compare before and after: a link with its target, a folder with its entries, a file
// with its text, or nothing.
std::string whatStandsAt(const std::string& path) {
    namespace fs = std::filesystem;
    // Does not follow a link, so a link is described as one and not as the file behind it. The
    // link test has to come first for the same reason: the description holds the target's path,
    // not its content.
    fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_directory(status)) {
        // Directory iteration has no fixed order. The sorted set makes two descriptions of the
        // same folder equal.
        std::set<std::string> entries;
        for (const auto& e : fs::directory_iterator(path))
            entries.insert(e.path().filename().string() + "=" + wtest::readFile(e.path().string()));
        std::string out = "folder:";
        for (const std::string& e : entries) out += " " + e;
        return out;
    }
    if (fs::is_regular_file(status)) return "file: " + wtest::readFile(path);
    return "nothing";
}

}  // namespace

// A failed compile removes a stale map of its own only: whatever else stands at the output path stays, also
// when the source is missing.
TEST(LevelCompiler, AFailedCompileLeavesWhatItDidNotWrite) {
    // One thing that can stand at the output path before the compile. The function puts it there
    // and gets the path, which does not exist until then.
    struct Case {
        const char* what;
        std::function<void(const std::string& out)> make;
    };
    // The hand-written <map/> shows that a map root alone does not make a file the compiler's own
    // to remove. The link points to a real compiled map, yet it has to stay because the link
    // itself was not written by the compiler.
    const Case cases[] = {
        {"an empty folder", [](const std::string& out) { std::filesystem::create_directories(out); }},
        {"a folder", [](const std::string& out) { wtest::writeFile(out + "/notes.txt", "keep"); }},
        {"a text file", [](const std::string& out) { wtest::writeFile(out, "keep me"); }},
        {"a map written by hand", [](const std::string& out) { wtest::writeFile(out, "<map/>"); }},
        {"a link to a written map",
         [](const std::string& out) {
             std::string error, target = out + ".target";
             // ASSERT works here because the lambda returns nothing. It leaves the lambda only,
             // not the test around it.
             ASSERT_TRUE(levels::compileFile(kFixtures + "every_kind.lvl", target, &error)) << error;
             std::filesystem::create_symlink(target, out);
         }},
    };
    for (const Case& c : cases) {
        for (bool sourceMissing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sourceMissing ? ", source missing" : ", broken source"));
            TempDir dir;
            std::string source = dir / "bad.lvl", out = dir / "out.xml";
            // A lone "grid" is refused because it is never closed. In the other round no source is
            // written at all, so the compile fails on reading instead, and both ways must leave
            // the output alone.
            if (!sourceMissing) wtest::writeFile(source, "grid\n");
            c.make(out);
            // Taken after the case has set up the path and before the compile, so any difference
            // later is the compiler's doing.
            const std::string before = whatStandsAt(out);
            std::string error;
            EXPECT_FALSE(levels::compileFile(source, out, &error));
            EXPECT_EQ(whatStandsAt(out), before) << error;
        }
    }
}

// The output path may name the source itself, under another spelling or through a link: the source is never
// written over.
TEST(LevelCompiler, RefusesToWriteOverItsSource) {
    TempDir dir;
    // Needed for the spelling sub/../level.lvl, which resolves only if the folder sub exists.
    std::filesystem::create_directories(dir / "sub");
    std::string source = dir / "level.lvl", text = wtest::readFile(kFixtures + "every_kind.lvl");
    wtest::writeFile(source, text);
    // A hard link has a path of its own that resolves to no other, so comparing cleaned-up paths
    // would not find it. The compiler has to compare the files themselves.
    std::filesystem::create_hard_link(source, dir / "hard.lvl");
    std::filesystem::create_symlink(source, dir / "soft.lvl");
    for (const std::string& out :
         {source, dir / "./level.lvl", dir / "sub/../level.lvl", dir / "hard.lvl", dir / "soft.lvl"}) {
        SCOPED_TRACE(out);
        std::string error;
        EXPECT_FALSE(levels::compileFile(source, out, &error));
        EXPECT_NE(error.find("is the level source itself"), std::string::npos) << error;
        // The refusal has to come before the output is opened for writing, because opening it
        // would already empty the source.
        EXPECT_EQ(wtest::readFile(source), text);
    }
    std::string log;
    // The program has to refuse in the same way as the library call, with exit code 1 and the same
    // message in its output.
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_LEVELC) + " " + source + " " + dir / "./level.lvl", &log),
              1);
    EXPECT_NE(log.find("is the level source itself"), std::string::npos) << log;
    EXPECT_EQ(wtest::readFile(source), text);
}

// What stands at a path without following a link: "fifo", "link to <target>", "file: <bytes>" or "nothing".
std::string kindAt(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code the query does not throw. A missing path then gives a status for which
    // exists() is false, and the function ends at "nothing".
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // A fifo is told by its type alone and never read: opening one for reading would block until
    // something writes to it.
    if (fs::is_fifo(status)) return "fifo";
    if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path, ec).string();
    if (fs::is_regular_file(status)) return "file: " + wtest::readFile(path);
    return fs::exists(status) ? "something else" : "nothing";
}

// The compiler writes nothing but a regular file of its own: what else stands at the output (a fifo, a
// link) is refused and left as it is, and a link planted under the temporary name it used to take is not
// followed.
TEST(LevelCompiler, WritesOnlyOverARegularFileOrANewOne) {
    TempDir dir;
    const std::string source = kFixtures + "every_kind.lvl";
    // The file that both links in this test point to. Its text shows whether a write went through
    // a link.
    const std::string victim = dir / "victim.txt";
    wtest::writeFile(victim, "not the compiler's");
    const std::string fifo = dir / "fifo.xml", link = dir / "link.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(victim, link);
    for (const std::string& out : {fifo, link}) {
        SCOPED_TRACE(out);
        const std::string before = kindAt(out);
        std::string error;
        EXPECT_FALSE(levels::compileFile(source, out, &error));
        EXPECT_NE(error.find(out + ": is not a regular file; it is not written over"), std::string::npos)
            << error;
        // The fifo has to be a fifo still and the link has to keep its target. Replacing either
        // with a regular map would be caught here.
        EXPECT_EQ(kindAt(out), before);
    }
    EXPECT_EQ(wtest::readFile(victim), "not the compiler's");

    const std::string out = dir / "map.xml";
    // The compile runs inside this process, so the process id in the name is the one the compiler
    // itself would see.
    const std::string planted = out + ".tmp" + std::to_string(::getpid());
    std::filesystem::create_symlink(victim, planted);
    std::string error;
    ASSERT_TRUE(levels::compileFile(source, out, &error)) << error;
    EXPECT_EQ(wtest::readFile(victim), "not the compiler's");
    EXPECT_EQ(kindAt(planted), "link to " + victim);
    // The output has to be a regular file that starts with the XML declaration, so it cannot be
    // the planted link moved to the output name.
    EXPECT_EQ(kindAt(out).rfind("file: <?xml", 0), 0u) << kindAt(out);
    // The rule against writing over things has one exception, a map the compiler wrote itself;
    // without it, no level could be built twice.
    ASSERT_TRUE(levels::compileFile(source, out, &error)) << error;  // over its own map again
    size_t leftovers = 0;
    // Counts names that contain ".tmp". The planted link is one of them, so a second would be a
    // temporary file left behind by one of the two compiles.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        leftovers += entry.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(leftovers, 1u) << "only the planted link";
}

// A source is read from a regular file and up to a bound only: a fifo or a device never feeds the compiler
// without end.
TEST(LevelCompiler, ReadsOnlyARegularSourceOfBoundedSize) {
    TempDir dir;
    const std::string fifo = dir / "fifo.lvl", huge = dir / "huge.lvl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The file starts as a good level and is then stretched past the bound, so that it is the size
    // that gets it refused. 17 << 20 is 17825792 bytes, above the limit of 16777216, which is 16
    // << 20.
    std::filesystem::copy_file(kFixtures + "every_kind.lvl", huge);
    std::filesystem::resize_file(huge, 17u << 20);  // sparse: no disk taken
    struct Case {
        std::string source;
        const char* message;
    };
    // The fifo has no writer, so opening it in the plain way would hang the test, and /dev/zero
    // would never come to an end. The type has to be checked before any reading.
    for (const Case& c : {Case{fifo, "cannot read the level source: not a regular file"},
                          Case{"/dev/zero", "cannot read the level source: not a regular file"},
                          Case{huge, "cannot read the level source: larger than 16777216 bytes"}}) {
        SCOPED_TRACE(c.source);
        std::string error, out = dir / "out.xml";
        EXPECT_FALSE(levels::compileFile(c.source, out, &error));
        // Compared as a whole: a fault of the file itself is given as "path: message", without a
        // line number.
        EXPECT_EQ(error, c.source + ": " + c.message);
        EXPECT_FALSE(levels_test::exists(out));
    }
}

// Editors that save UTF-8 may put a byte-order mark first; the level is the same.
TEST(LevelCompiler, TakesAByteOrderMarkAtTheStartOfTheSource) {
    TempDir dir;
    // Both sources are called level.lvl, in a folder each, so the mark is the only difference
    // between them apart from the folder.
    std::filesystem::create_directories(dir / "marked");
    std::filesystem::create_directories(dir / "plain");
    const std::string text = wtest::readFile(kFixtures + "every_kind.lvl");
    // The mark is joined to the text at run time. Inside one literal, a hex escape would also
    // swallow any hex digits that follow it.
    wtest::writeFile(dir / "marked/level.lvl", "\xEF\xBB\xBF" + text);
    wtest::writeFile(dir / "plain/level.lvl", text);
    std::string error;
    ASSERT_TRUE(levels::compileFile(dir / "marked/level.lvl", dir / "marked/level.xml", &error)) << error;
    ASSERT_TRUE(levels::compileFile(dir / "plain/level.lvl", dir / "plain/level.xml", &error)) << error;
    EXPECT_EQ(wtest::readFile(dir / "marked/level.xml"), wtest::readFile(dir / "plain/level.xml"));
}

namespace {

struct WarningCase {
    const char* what;
    const char* text;
    const char* message;  // a part of the one warning, or null for none
};

// Tracks repeat, so their last and first points run together. With "0,1 0,0" the block rises to
// (1,3) and is back in (1,2) for one tick before it rises again, which warns. With "0,0 0,1 0,0"
// ticks 3 and 4 are both spent in (1,2), so it stays for two ticks and nothing is said. A step
// back over the start block is quiet as well, while a step one cell on is not. The last case is
// the same climb with left and right exchanged.
const WarningCase kWarningCases[] = {
    {"lifts after one tick", LIFT_GRID "track 1,2 0,1 0,0\n",
     "the block at (1,2) stays at (1,2) for one tick only, then lifts: a larva's head that climbs its left "
     "face "
     "from the block at (0,1)"},
    {"moves on after one tick", LIFT_GRID "track 1,2 1,0 0,0\n", "for one tick only, then moves one cell on"},
    {"dwells before it lifts", LIFT_GRID "track 1,2 0,0 0,1 0,0\n", nullptr},
    {"moves back over the start block", LIFT_GRID "track 1,2 -1,0 0,0\n", nullptr},
    {"named as the level's trap", LIFT_GRID "track 1,2 0,1 0,0\ntrap 1,2 1,2\n", nullptr},
    {"mirrored larva", "grid\n....\n..M.\nF..#\n....\nend\nlarva 3,1 left\ntrack 2,2 0,1 0,0\n",
     "climbs its right face from the block at (3,1)"},
};

class LevelCompilerWarning : public ::testing::TestWithParam<WarningCase> {};

}  // namespace

TEST_P(LevelCompilerWarning, WritesTheMapAndWarnsOfAFaceTheTailCannotFollowOnto) {
    const WarningCase& c = GetParam();
    TempDir dir;
    std::string source = dir / "lift.lvl", out = dir / "lift.xml", error;
    wtest::writeFile(source, c.text);
    std::vector<std::string> warnings;
    // A warning does not stop the compile: the call succeeds and the map is written. The warnings
    // come back in their own list, apart from the error text.
    ASSERT_TRUE(levels::compileFile(source, out, &error, &warnings)) << error;
    EXPECT_TRUE(levels_test::exists(out));
    if (!c.message) {
        // The streamed part is evaluated only when the check fails, which means there is a first
        // warning to show.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        return;
    }
    // Has to stop the test on a wrong count, because the next lines index the list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(source + ":8: warning: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Table, LevelCompilerWarning, ::testing::ValuesIn(kWarningCases),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                             std::string n;
                             // Same naming rule as in the tables above: each character other than
                             // a letter or digit becomes an underscore.
                             for (const char* p = info.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// A trap line keeps quiet the climb it names and no other.
TEST(LevelCompiler, ATrapKeepsOnlyItsOwnClimbQuiet) {
    TempDir dir;
    std::string source = dir / "lifts.lvl", out = dir / "lifts.xml", error;
    wtest::writeFile(source,
                     "grid\n.....\n.M.M.\n#.#.F\n.....\nend\nlarva 0,1 right\n"
                     "track 1,2 0,1 0,0\ntrack 3,2 0,1 0,0\ntrap 1,2 1,2\n");
    std::vector<std::string> warnings;
    ASSERT_TRUE(levels::compileFile(source, out, &error, &warnings)) << error;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(source + ":9: warning: the block at (3,2) stays at (3,2)", 0), 0u)
        << warnings[0];
    // The warning quotes the very line that would silence it, with the block's cell first and then
    // the cell where it stays.
    EXPECT_NE(warnings[0].find("say so with 'trap 3,2 3,2'"), std::string::npos) << warnings[0];
}

TEST(LevelCompilerProgram, PrintsWarningsAndStillWritesTheMap) {
    TempDir dir;
    std::string source = dir / "lift.lvl", out = dir / "lift.xml";
    wtest::writeFile(source, LIFT_GRID "track 1,2 0,1 0,0\n");
    std::string log;
    // Exit code 0 in spite of the warning, so a build that runs the program does not stop on it.
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_LEVELC) + " " + source + " " + out, &log), 0);
    EXPECT_NE(log.find(source + ":8: warning: the block at (1,2) stays"), std::string::npos) << log;
    EXPECT_TRUE(levels_test::exists(out));
}

TEST(LevelCompilerProgram, ReportsABadSourceAndExitsWithOne) {
    TempDir dir;
    std::string source = dir / "broken.lvl", out = dir / "broken.xml";
    wtest::writeFile(source, GRID3 LARVA "spike 2,0 top 9\n");
    std::string log;
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_LEVELC) + " " + source + " " + out, &log), 1);
    EXPECT_NE(log.find(source + ":7: the spike phase '9' must be 0 to 4"), std::string::npos) << log;
    EXPECT_FALSE(levels_test::exists(out));
}

TEST(LevelCompilerProgram, WritesTheSameMapAsTheLibrary) {
    TempDir dir;
    std::string log, error;
    // The / of the folder binds tighter than +, so the output path is put together first and then
    // appended to the command.
    ASSERT_EQ(wtest::runCommand(
                  std::string(WRIMBLE_LEVELC) + " " + kFixtures + "every_kind.lvl " + dir / "p.xml", &log),
              0)
        << log;
    // A good source without warnings prints nothing at all. Any text here would be a stray
    // message.
    EXPECT_TRUE(log.empty()) << log;
    ASSERT_TRUE(levels::compileFile(kFixtures + "every_kind.lvl", dir / "l.xml", &error)) << error;
    EXPECT_EQ(wtest::readFile(dir / "p.xml"), wtest::readFile(dir / "l.xml"));
}

TEST(LevelCompilerProgram, RefusesBadArgumentsAndMissingSources) {
    TempDir dir;
    std::string log;
    // Wrong usage has exit code 2, while a source that cannot be compiled has 1, so a caller can
    // tell the two apart.
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_LEVELC) + " only-one-argument", &log), 2);
    EXPECT_NE(log.find("usage: wrimble_levelc"), std::string::npos) << log;
    // Empties the text of the first run, so that the next search can only find what the second run
    // printed.
    log.clear();
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_LEVELC) + " " + dir / "missing.lvl" + " " + dir / "m.xml",
                                &log),
              1);
    EXPECT_NE(log.find("missing.lvl: cannot read the level source"), std::string::npos) << log;
    EXPECT_FALSE(levels_test::exists(dir / "m.xml"));
}
