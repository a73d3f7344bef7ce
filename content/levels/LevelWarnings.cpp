#include "content/levels/LevelWarnings.h"

#include <set>
#include <string>
#include <tuple>

namespace levels {

namespace {

std::string cellText(Cell c) {
    return "(" + std::to_string(c.i) + "," + std::to_string(c.j) + ")";
}

// Whether the larva can stand on the top face of the block in `c`: a block that stays put, with its cell
// above free of blocks that stay put.
bool standsOn(const Level& level, Cell c) {
    const Block* block = level.blockAt(c);
    if (!block || !block->track.empty()) return false;
    const Block* above = level.blockAt({c.i, c.j + 1});
    return !above || !above->track.empty();
}

// The climb the larva cannot finish: its head steps from the top face of a block up onto the near side face
// of the moving block diagonally above and ahead of it. A step that involves a moving block starts only 0.35
// s to 0.65 s after a block tick, so the tail can follow onto the face with a plain step one tick later at
// the earliest. When the block lifts the head one cell, or carries it one cell further ahead, at that tick,
// the tail can only follow with a long step (up that face, or along the row onto it). The long step leaves
// the larva lying folded along the face, and the head's next step, which can only be the one over the face's
// top corner, drags the middle of the larva through the block while the step ignores blocks; when blocks
// count again the larva is torn apart. A block that stays a tick longer leaves the tail that tick to follow.
void findClimbs(const Level& level, const Block& block, std::vector<OneTickClimb>* out) {
    // The larva walks right on top faces, the mirrored one left.
    const int ahead = level.larvaLeft ? -1 : 1;
    // Where the block stands tick by tick: its own cell, then the track's points in turn, round and round.
    std::vector<Offset> places{{0, 0}};
    places.insert(places.end(), block.track.begin(), block.track.end());
    std::set<std::tuple<int, int, int, int>> told;
    for (size_t k = 0; k < places.size(); ++k) {
        const Offset from = places[k];
        const Offset to = k + 1 < places.size() ? places[k + 1] : places[1];
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        const bool lifts = dx == 0 && dy == 1;
        const bool carries = dx == ahead && dy == 0;
        const bool stayed = k > 0 && places[k - 1] == from;
        if ((!lifts && !carries) || stayed) continue;
        const Cell at{block.cell.i + from.x, block.cell.j + from.y};
        const Cell start{at.i - ahead, at.j - 1};
        if (!standsOn(level, start) || !told.insert({at.i, at.j, dx, dy}).second) continue;
        out->push_back({&block, at, start, lifts});
    }
}

bool isTrap(const Level& level, const OneTickClimb& climb) {
    for (const Trap& t : level.traps)
        if (t.block == climb.block->cell && t.at == climb.at) return true;
    return false;
}

}  // namespace

std::vector<OneTickClimb> oneTickClimbs(const Level& level) {
    std::vector<OneTickClimb> out;
    for (const Block& block : level.blocks) {
        if (!block.track.empty()) findClimbs(level, block, &out);
    }
    return out;
}

std::vector<SourceError> levelWarnings(const Level& level) {
    std::vector<SourceError> out;
    const bool right = !level.larvaLeft;
    for (const OneTickClimb& c : oneTickClimbs(level)) {
        if (isTrap(level, c)) continue;
        out.push_back({"", c.block->trackLine,
                       "the block at " + cellText(c.block->cell) + " stays at " + cellText(c.at) +
                           " for one tick only, then " + (c.lifts ? "lifts" : "moves one cell on") +
                           ": a larva's head that climbs its " + (right ? "left" : "right") +
                           " face from the block at " + cellText(c.start) +
                           " is carried off before the tail can follow, the tail then has only the long "
                           "step, and the head's next step, over the top corner, tears the larva (if that "
                           "is the level's trap, say so with 'trap " +
                           std::to_string(c.block->cell.i) + "," + std::to_string(c.block->cell.j) + " " +
                           std::to_string(c.at.i) + "," + std::to_string(c.at.j) + "')"});
    }
    return out;
}

}  // namespace levels
