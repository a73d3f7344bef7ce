// A level as its source describes it: a picture of the blocks by cell, and the lines that give the moving
// blocks their tracks, the bombs their counts, the spikes their faces and phases, the larva its start, and
// the recorded solutions and the traps that are its puzzle. `parseLevel` reads and checks a source;
// `writeMap` (MapWriter.h) turns the result into the map XML the game reads. The format is described in
// content/levels/README.md.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace levels {

// A problem in a source, at a line (1-based) of the named file.
struct SourceError {
    std::string file;
    int line = 0;
    std::string message;
    // "file:line: message"
    std::string text() const;
};

enum class BlockKind { Plain, Finish, Moving, Bomb };

// The faces of a block, named from outside: a spike on the top face sits above the block.
enum class Face { Top, Right, Bottom, Left };

struct Cell {
    int i = 0;  // column, 0 = leftmost
    int j = 0;  // row, 0 = lowest
    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
};

// A track point: whole-cell offsets from the block's starting cell.
struct Offset {
    int x = 0;
    int y = 0;
    bool operator==(const Offset&) const = default;
};

struct Spike {
    Face face = Face::Top;
    int phase = 0;  // 0..4: the spike is out on the block ticks k with (k - phase) a multiple of 4
    int line = 0;
};

struct Block {
    Cell cell;
    BlockKind kind = BlockKind::Plain;
    int line = 0;               // grid row that shows it
    std::vector<Offset> track;  // moving blocks (required) and bombs (optional)
    int trackLine = 0;
    int bombCount = 0;  // bombs only, >= 1
    int bombLine = 0;
    std::vector<Spike> spikes;  // plain and finish blocks only
};

// A move the compiler would warn of that is the level's own puzzle, as its source says: the moving block from
// `block` stays at `at` for one tick only, and a larva that climbs it there is torn (LevelWarnings.h).
struct Trap {
    Cell block;
    Cell at;
    int line = 0;
};

// A recorded way through the level: tap times in seconds after the level start and what they lead to.
struct Solution {
    std::string name;
    std::string expect;             // "win", "fail" or "none" (the taps end with the larva still walking)
    std::vector<std::string> taps;  // as written (kept verbatim so the output is exactly the source's)
    int line = 0;
};

struct Level {
    std::string name;  // file name of the source, for messages and the output's header
    int columns = 0;
    int rows = 0;
    std::vector<Block> blocks;  // ordered by row from the bottom, then column
    Cell larvaCell;             // the block whose top face the larva starts on
    bool larvaLeft = false;     // mirrored larva, walking left on top faces
    std::vector<Solution> solutions;
    std::vector<Trap> traps;

    // The block in that cell, or null.
    const Block* blockAt(Cell c) const;
};

// Reads a level source. `name` is the file name used in messages. Returns false with `error` set at the first
// problem; `level` is then left partly filled.
bool parseLevel(const std::string& name, const std::string& text, Level* level, SourceError* error);

// The display ID of a block ("S2_1", "F0_2", "M1_1", "B3_0") and of a spike on one of its faces ("K2_1T").
std::string blockID(const Block& b);
std::string spikeID(const Block& b, Face face);

}  // namespace levels
