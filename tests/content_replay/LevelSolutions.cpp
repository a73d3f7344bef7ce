/*
 * Turns a level map into block counts, rows and recorded solutions in two steps. While the parser
 * runs, the delegator counts items and stores rows, lifts and bomb counts by ID; finish() then
 * joins these. Because the join waits for the end of the file, items, motions and joints may come
 * in any order.
 */
#include "content_replay/LevelSolutions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "engine/io/SAXParser.h"

namespace replaytest {

namespace {

bool hasPrefix(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

// A missing attribute comes back empty, which the number conversions below turn into 0.
std::string attr(const eng::SAXAttributes& attrs, const char* name) {
    for (const auto& [key, value] : attrs)
        if (key == name) return value;
    return {};
}

// Collects the items, tracks, count entries and solutions of one map.
class MapReader : public eng::SAXDelegator {
public:
    explicit MapReader(LevelMap& out) : map(out) {}

    void startElement(const std::string& name, const eng::SAXAttributes& attrs) override {
        if (name == "map") {
            map.width = std::strtof(attr(attrs, "width").c_str(), nullptr);
            map.height = std::strtof(attr(attrs, "height").c_str(), nullptr);
        } else if (name == "item") {
            const std::string body = attr(attrs, "bodyID");
            const std::string id = attr(attrs, "displayID");
            // A block of cell (i, j) stands at (44 i, 44 j + 11).
            const int row =
                static_cast<int>(std::lround((std::strtod(attr(attrs, "y").c_str(), nullptr) - 11) / 44));
            const bool moving = hasPrefix(body, "blockDynamic") || hasPrefix(body, "blockBombA");
            if (hasPrefix(body, "block") && !hasPrefix(body, "blockBombPart")) {
                if (moving) {
                    // Kept by ID because the track that lifts this block may not have been read
                    // yet. With y = 99 the row is (99 - 11) / 44 = 2.
                    rows[id] = row;
                } else if (row > map.highestStaticRow) {
                    map.highestStaticRow = row;
                }
            }
            // The order of the tests matters: the bare "block" prefix also matches the finish,
            // moving and bomb blocks, so it has to come after them.
            if (hasPrefix(body, "larvaHead")) {
                map.mirrored = hasPrefix(body, "larvaHeadB");
            } else if (hasPrefix(body, "blockFinish")) {
                map.finishBlocks += 1;
            } else if (hasPrefix(body, "blockDynamic")) {
                map.movingBlocks += 1;
            } else if (hasPrefix(body, "blockBombA")) {
                map.bombs += 1;
                bombIDs.insert(id);
            } else if (hasPrefix(body, "block")) {
                map.plainBlocks += 1;
            } else if (hasPrefix(body, "spike")) {
                map.spikes += 1;
            }
        } else if (name == "motion") {
            const std::string id = attr(attrs, "displayID");
            tracked.insert(id);
            // Points "x,y|x,y|...": the highest offset the track lifts the block by.
            std::istringstream points(attr(attrs, "move"));
            // Starting at 0 means a track that only goes down leaves the block's own row as its
            // highest. The move "0,0|0,2|0,1" gives 2.
            int lift = 0;
            for (std::string point; std::getline(points, point, '|');) {
                const size_t comma = point.find(',');
                if (comma != std::string::npos) lift = std::max(lift, std::atoi(point.c_str() + comma + 1));
            }
            lifts[id] = lift;
        } else if (name == "joint") {
            // Only a revolute joint whose startID has no dot supplies a count, stored under that
            // ID for finish() to match with a bomb's displayID.
            const std::string start = attr(attrs, "startID");
            if (attr(attrs, "jointType") == "revolute" && start.find('.') == std::string::npos)
                counts[start] = std::atoi(attr(attrs, "breakSecond").c_str());
        } else if (name == "solution") {
            Solution s;
            s.name = attr(attrs, "name");
            s.expect = attr(attrs, "expect");
            std::istringstream taps(attr(attrs, "taps"));
            // Reading stops at the first token that is not a number, keeping the taps before it.
            for (double t; taps >> t;) s.taps.push_back(t);
            map.solutions.push_back(s);
        }
    }
    void endElement(const std::string&) override {}
    void textHandler(const char*, int) override {}

    // Fills in what needs the whole file: bomb counts and bomb tracks, the rows the moving blocks reach.
    void finish() {
        for (const auto& [id, row] : rows) {
            // Lifts are counted in rows: a block in row 1 with a lift of 2 reaches row 3, and one
            // without a track stays at its own row.
            const int top = row + (lifts.count(id) ? lifts.at(id) : 0);
            if (top > map.highestMovingRow) map.highestMovingRow = top;
        }
        for (const std::string& id : bombIDs) {
            const int count = counts.count(id) ? counts.at(id) : 0;
            // Here 0 stands for no count yet, so the first bomb sets the value: counts of 6 and
            // then 4 leave 4.
            if (map.lowestBombCount == 0 || count < map.lowestBombCount) map.lowestBombCount = count;
            if (tracked.count(id)) map.movingBombs += 1;
        }
    }

private:
    LevelMap& map;
    std::set<std::string> bombIDs;
    std::set<std::string> tracked;
    std::map<std::string, int> counts;
    std::map<std::string, int> rows;
    std::map<std::string, int> lifts;
};

}  // namespace

LevelMap readLevelMap(const std::string& path) {
    LevelMap map;
    MapReader reader(map);
    eng::SAXParser parser;
    parser.setDelegator(&reader);
    map.ok = parser.parse(path);
    // Must follow parse(), which fills the reader's tables. It runs after a failed parse too, so
    // check ok before relying on the other fields.
    reader.finish();
    return map;
}

std::string levelFileName(int number) {
    char name[16];
    // Pads to three digits, so 7 gives "m_007.xml"; the buffer has room for nine digits, and
    // snprintf cuts off anything longer.
    std::snprintf(name, sizeof name, "m_%03d.xml", number);
    return name;
}

}  // namespace replaytest
