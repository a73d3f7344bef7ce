/*
 * Turns the text of a level source into a checked `Level`, or stops at the first problem with its
 * line and message. `parseLevel` hands both results to a `Parser` made for that one call. It sorts
 * the lines into grid rows and directives, builds the blocks from the rows, applies the directives
 * to those blocks in source order, and last runs the checks that need the whole level. Directives
 * wait until the grid is built, so they may stand before it in the source. A stored line number of
 * 0 means "not given yet", which is how second and missing directives are noticed.
 */
#include "content/levels/LevelSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sstream>

#include "content/levels/LevelWarnings.h"

namespace levels {

std::string SourceError::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Compares starting cells, wherever a track later takes the block. The pointer goes into `blocks`
// and holds only until that vector changes.
const Block* Level::blockAt(Cell c) const {
    for (const Block& b : blocks)
        if (b.cell == c) return &b;
    return nullptr;
}

namespace {

// Sizes the game's screens can show: at most 10 columns fit the narrowest screen beside the bounds walls, and
// a fifth row of cells already reaches the top HUD.
constexpr int kMaxColumns = 10;
constexpr int kMaxRows = 5;
// Caps a single '*n', so one track point cannot expand without end before the total is tested.
constexpr int kMaxRepeat = 100;
// Also bounds the work in `checkPair`: two tracks of 240 and 239 points repeat together only after
// 57360 ticks, the longest period it can meet.
constexpr int kMaxTrackPoints = 240;
constexpr int kMaxBombCount = 99;

const char* faceName(Face f) {
    switch (f) {
        case Face::Top:
            return "top";
        case Face::Right:
            return "right";
        case Face::Bottom:
            return "bottom";
        case Face::Left:
            return "left";
    }
    return "?";
}

std::string cellText(Cell c) {
    return "(" + std::to_string(c.i) + "," + std::to_string(c.j) + ")";
}

// Strips blanks and tabs only; `readLines` has dropped a carriage return before. Text of nothing
// but blanks gives "", which `readLines` reports as an empty grid row.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The pieces between separators, empty ones included.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0, at;
    while ((at = s.find(sep, start)) != std::string::npos) {
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    // The text after the last separator counts even when empty: "1,0|" gives "1,0" and "", so
    // `applyTrack` can refuse a stray bar.
    out.push_back(s.substr(start));
    return out;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A whole decimal integer with an optional sign; nothing else in the text.
bool toInt(const std::string& t, int* out) {
    // Nine characters, sign included, reach at most 999999999, which a 32-bit int holds, so the
    // conversion below cannot overflow.
    if (t.empty() || t.size() > 9) return false;
    size_t k = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A sign with no digit after it is not a number.
    if (k == t.size()) return false;
    for (size_t n = k; n < t.size(); ++n)
        if (t[n] < '0' || t[n] > '9') return false;
    *out = std::atoi(t.c_str());
    return true;
}

// "i,j" (or, for track points, "x,y").
bool toPair(const std::string& t, int* a, int* b) {
    // Cuts at the first comma, so "1,2,3" leaves "2,3" for the second number and `toInt` refuses
    // it. `a` may already be written when the second number fails.
    size_t comma = t.find(',');
    if (comma == std::string::npos) return false;
    return toInt(t.substr(0, comma), a) && toInt(t.substr(comma + 1), b);
}

// A tap time: digits with at most three decimals, so the text can be copied to the output unchanged.
bool toTime(const std::string& t, double* out) {
    size_t dot = t.find('.');
    std::string whole = t.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : t.substr(dot + 1);
    // Refuses ".5", "12." and "1.2345". The largest time is 99999.999.
    if (whole.empty() || whole.size() > 5 || (dot != std::string::npos && (frac.empty() || frac.size() > 3)))
        return false;
    // With digits only, no sign gets through, so a time is never negative. A second dot is caught
    // here too: "1.2.3" splits into "1" and "2.3", and the dot in "2.3" is no digit.
    for (char c : whole + frac)
        if (c < '0' || c > '9') return false;
    *out = std::atof(t.c_str());
    return true;
}

bool isName(const std::string& t) {
    if (t.empty() || t.size() > 32) return false;
    // The cast matters: `isalnum` is undefined for negative values, which a byte above 127 has
    // where char is signed.
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// One line outside the grid, split into words. `readLines` stores no line without words, so
// `w[0]`, the keyword, can be read unchecked.
struct Directive {
    int line = 0;
    std::vector<std::string> w;
};

// Good for one `run`, since the rows, directives and remembered lines are not cleared. It borrows
// the level and the error from the caller, and both must outlive it.
class Parser {
public:
    // Puts the name into the error at once, so `fail` needs only a line and a message.
    Parser(const std::string& name, Level* level, SourceError* error) : level_(level), error_(error) {
        error_->file = name;
        level_->name = name;
    }

    bool run(const std::string& text);

private:
    // Returns false every time, so a check can report and leave in one statement.
    bool fail(int line, const std::string& message) {
        error_->line = line;
        error_->message = message;
        return false;
    }

    bool readLines(const std::string& text);
    bool buildGrid();
    bool cellArg(const Directive& d, size_t k, Cell* c);
    Block* blockArg(const Directive& d, size_t k);
    bool applyLarva(const Directive& d);
    bool applyTrack(const Directive& d);
    bool applyBomb(const Directive& d);
    bool applySpike(const Directive& d);
    bool applySolution(const Directive& d);
    bool applyTrap(const Directive& d);
    bool checkBlocks();
    bool checkMoves();
    bool checkPair(const Block& a, const Block& b);
    bool checkTraps();

    Level* level_;
    SourceError* error_;
    // Source lines count from 1, so 0 can stand for "no grid seen".
    int gridLine_ = 0;
    // The line blamed when something is missing from the source as a whole, such as the larva.
    int lastLine_ = 0;
    std::vector<std::pair<int, std::string>> rows_;  // line, row text (top row first)
    std::vector<Directive> directives_;
    int larvaLine_ = 0;
};

// Stops at the first false, so the error holds the earliest problem in this order of steps, not
// always the one highest in the source: a bad grid is reported before an unknown line above it.
bool Parser::run(const std::string& text) {
    if (!readLines(text) || !buildGrid()) return false;
    for (const Directive& d : directives_) {
        const std::string& k = d.w[0];
        bool ok = k == "larva"      ? applyLarva(d)
                  : k == "track"    ? applyTrack(d)
                  : k == "bomb"     ? applyBomb(d)
                  : k == "spike"    ? applySpike(d)
                  : k == "solution" ? applySolution(d)
                  : k == "trap"
                      ? applyTrap(d)
                      : fail(d.line, "unknown line '" + k +
                                         "' (known: grid, larva, track, bomb, spike, solution, trap)");
        if (!ok) return false;
    }
    // What is missing can be told only after the last directive.
    if (larvaLine_ == 0) return fail(lastLine_, "the level has no 'larva' line");
    const bool finish = std::any_of(level_->blocks.begin(), level_->blocks.end(),
                                    [](const Block& b) { return b.kind == BlockKind::Finish; });
    if (!finish) return fail(gridLine_, "the level has no finish block (F): it could never be won");
    // The order counts: `checkBlocks` first makes sure that each moving block has a track, because
    // `checkMoves` takes a block without one as standing still.
    return checkBlocks() && checkMoves() && checkTraps();
}

bool Parser::readLines(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool inGrid = false;
    while (std::getline(in, raw)) {
        ++number;
        // `getline` leaves the carriage return of a CRLF ending in place. It would make a grid row
        // one cell too wide and keep "end" from matching.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (inGrid) {
            // Grid rows are taken whole: '#' is a block there, not a comment.
            std::string row = trim(raw);
            // Compared as a whole row, so a comment after 'end' is not cut off here: "end # done"
            // would be taken as another row.
            if (row == "end") {
                inGrid = false;
                continue;
            }
            if (row.empty()) return fail(number, "empty row inside the grid (close the grid with 'end')");
            rows_.emplace_back(number, row);
            continue;
        }
        // Without a '#', `find` gives npos and the whole line is kept. A line with only a comment
        // becomes empty and is skipped below.
        std::string line = raw.substr(0, raw.find('#'));
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "grid") {
            if (w.size() != 1) return fail(number, "'grid' takes nothing on its line; the rows follow it");
            if (gridLine_ != 0)
                return fail(number,
                            "a second grid (the first starts on line " + std::to_string(gridLine_) + ")");
            gridLine_ = number;
            inGrid = true;
            continue;
        }
        if (w[0] == "end") return fail(number, "'end' without a grid");
        directives_.push_back({number, w});
    }
    lastLine_ = std::max(number, 1);
    if (inGrid) return fail(gridLine_, "the grid is not closed with 'end'");
    if (gridLine_ == 0) return fail(lastLine_, "the level has no grid");
    return true;
}

bool Parser::buildGrid() {
    // Happens when 'end' directly follows 'grid'. Without this test, `rows_[0]` below would read
    // past an empty vector.
    if (rows_.empty()) return fail(gridLine_, "the grid has no rows");
    // The rows were trimmed, so indentation adds no cells; an empty cell at either edge has to be
    // written as '.'.
    int columns = static_cast<int>(rows_[0].second.size());
    int rows = static_cast<int>(rows_.size());
    for (const auto& [line, row] : rows_) {
        if (static_cast<int>(row.size()) != columns)
            return fail(line, "grid row of " + std::to_string(row.size()) + " cells; the first row has " +
                                  std::to_string(columns));
    }
    if (columns > kMaxColumns)
        return fail(rows_[0].first, "the grid is " + std::to_string(columns) + " columns wide; at most " +
                                        std::to_string(kMaxColumns) + " fit the narrowest screen");
    // With a single row no larva could be placed, as `applyLarva` asks for a row above its block.
    if (rows < 2 || rows > kMaxRows)
        return fail(gridLine_, "the grid has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                                   "; 2 to " + std::to_string(kMaxRows) + " are allowed");
    level_->columns = columns;
    level_->rows = rows;
    // Blocks in file order of the output: lowest row first, then left to right.
    for (int r = rows - 1; r >= 0; --r) {
        // The picture starts with its top row, while row 0 of the level is the lowest. With three
        // rows, r = 2 gives j = 0 and r = 0 gives j = 2.
        const auto& [line, row] = rows_[r];
        for (int i = 0; i < columns; ++i) {
            char c = row[i];
            Block b;
            b.cell = {i, rows - 1 - r};
            b.line = line;
            switch (c) {
                case '.':
                    // Goes on to the next column and so skips the `push_back` below, which a
                    // `break` would reach.
                    continue;
                case '#':
                    b.kind = BlockKind::Plain;
                    break;
                case 'F':
                    b.kind = BlockKind::Finish;
                    break;
                case 'M':
                    b.kind = BlockKind::Moving;
                    break;
                case 'B':
                    b.kind = BlockKind::Bomb;
                    break;
                default:
                    return fail(line, std::string("unknown cell '") + c + "' at column " + std::to_string(i) +
                                          " (known: . # F M B)");
            }
            level_->blocks.push_back(b);
        }
    }
    return true;
}

// Checks that the word exists, then its form, then its range. On success the cell lies in the grid
// but may hold no block. On failure `c` may be partly written.
bool Parser::cellArg(const Directive& d, size_t k, Cell* c) {
    if (k >= d.w.size()) return fail(d.line, "'" + d.w[0] + "' needs a cell i,j");
    if (!toPair(d.w[k], &c->i, &c->j)) return fail(d.line, "'" + d.w[k] + "' is not a cell i,j");
    if (c->i < 0 || c->j < 0 || c->i >= level_->columns || c->j >= level_->rows)
        return fail(d.line, "cell " + cellText(*c) + " is outside the " + std::to_string(level_->columns) +
                                " x " + std::to_string(level_->rows) + " grid");
    return true;
}

// The pointer stays valid while the directives are applied, since blocks are added only in
// `buildGrid`.
Block* Parser::blockArg(const Directive& d, size_t k) {
    Cell c;
    if (!cellArg(d, k, &c)) return nullptr;
    for (Block& b : level_->blocks)
        if (b.cell == c) return &b;
    // The false from `fail` is dropped because this method reports by null; the error is set by
    // then, so callers just return false.
    fail(d.line, "no block in cell " + cellText(c));
    return nullptr;
}

bool Parser::applyLarva(const Directive& d) {
    if (larvaLine_ != 0)
        return fail(d.line, "a second 'larva' line (the first is line " + std::to_string(larvaLine_) + ")");
    if (d.w.size() != 3 || (d.w[2] != "right" && d.w[2] != "left"))
        return fail(d.line, "expected: larva i,j right|left");
    Block* b = blockArg(d, 1);
    if (!b) return false;
    // For a block at (2,0) this is (2,1): it has to lie in the grid and hold no block in the
    // picture.
    Cell above{b->cell.i, b->cell.j + 1};
    if (above.j >= level_->rows)
        return fail(d.line,
                    "the larva stands above its block: the grid needs a row above " + cellText(b->cell));
    if (level_->blockAt(above))
        return fail(d.line,
                    "the larva's resting arch needs the cell " + cellText(above) + " above its block empty");
    // Stored only after every check has passed; `run` reads a nonzero line as "the level has a
    // larva".
    larvaLine_ = d.line;
    level_->larvaCell = b->cell;
    level_->larvaLeft = d.w[2] == "left";
    return true;
}

// Appends one point per block tick. Points may be parted by spaces or by '|', with the same
// result: "track 1,1 1,0*2|0,0" gives (1,0), (1,0), (0,0), a cycle of three ticks.
bool Parser::applyTrack(const Directive& d) {
    if (d.w.size() < 3) return fail(d.line, "expected: track i,j x,y[*n] ...");
    Block* b = blockArg(d, 1);
    if (!b) return false;
    if (b->kind != BlockKind::Moving && b->kind != BlockKind::Bomb)
        return fail(d.line,
                    "only moving blocks (M) and bombs (B) have tracks; " + cellText(b->cell) + " is not one");
    if (b->trackLine != 0)
        return fail(d.line, "a second track for " + cellText(b->cell) + " (the first is line " +
                                std::to_string(b->trackLine) + ")");
    for (size_t k = 2; k < d.w.size(); ++k) {
        for (std::string piece : split(d.w[k], '|')) {
            if (piece.empty()) return fail(d.line, "empty track point in '" + d.w[k] + "'");
            int repeat = 1;
            // Everything after the first '*' must be a number, so "1,0*2*3" fails on "2*3".
            size_t star = piece.find('*');
            if (star != std::string::npos) {
                if (!toInt(piece.substr(star + 1), &repeat) || repeat < 1 || repeat > kMaxRepeat)
                    return fail(d.line, "'" + piece + "': the repeat after '*' must be 1 to " +
                                            std::to_string(kMaxRepeat));
                piece = piece.substr(0, star);
            }
            Offset o;
            if (!toPair(piece, &o.x, &o.y)) return fail(d.line, "'" + piece + "' is not a track point x,y");
            // Offsets count from the starting cell, not from the point before: for a block at
            // (1,1), "2,0 0,0" goes to (3,1) and then back to (1,1). `toInt` limits an offset to
            // nine digits, so the sum cannot overflow.
            Cell at{b->cell.i + o.x, b->cell.j + o.y};
            if (at.i < 0 || at.j < 0 || at.i >= level_->columns || at.j >= level_->rows)
                return fail(d.line, "track point " + piece + " takes the block from " + cellText(b->cell) +
                                        " to " + cellText(at) + ", outside the grid");
            for (int n = 0; n < repeat; ++n) b->track.push_back(o);
            // Tested after each expanded piece, so a track grows to 340 points at most (240 plus
            // one repeat of 100) before it is refused.
            if (static_cast<int>(b->track.size()) > kMaxTrackPoints)
                return fail(d.line, "a track of more than " + std::to_string(kMaxTrackPoints) + " points");
        }
    }
    b->trackLine = d.line;
    return true;
}

bool Parser::applyBomb(const Directive& d) {
    if (d.w.size() != 3) return fail(d.line, "expected: bomb i,j count");
    Block* b = blockArg(d, 1);
    if (!b) return false;
    if (b->kind != BlockKind::Bomb)
        return fail(d.line, "the block at " + cellText(b->cell) + " is not a bomb (B)");
    if (b->bombLine != 0)
        return fail(d.line, "a second count for the bomb at " + cellText(b->cell) + " (the first is line " +
                                std::to_string(b->bombLine) + ")");
    // `toInt` accepts signs, so "+3" counts as 3, while "0" and "-1" are left to the range test.
    int count = 0;
    if (!toInt(d.w[2], &count) || count < 1 || count > kMaxBombCount)
        return fail(d.line, "the bomb count '" + d.w[2] + "' must be a whole number from 1 to " +
                                std::to_string(kMaxBombCount));
    b->bombCount = count;
    b->bombLine = d.line;
    return true;
}

bool Parser::applySpike(const Directive& d) {
    if (d.w.size() != 4) return fail(d.line, "expected: spike i,j top|right|bottom|left phase");
    Block* b = blockArg(d, 1);
    if (!b) return false;
    if (b->kind != BlockKind::Plain && b->kind != BlockKind::Finish)
        return fail(d.line, "spikes stand still, so they go on plain or finish blocks only; " +
                                cellText(b->cell) + " moves or bursts");
    Spike s;
    const std::string& f = d.w[2];
    if (f == "top")
        s.face = Face::Top;
    else if (f == "right")
        s.face = Face::Right;
    else if (f == "bottom")
        s.face = Face::Bottom;
    else if (f == "left")
        s.face = Face::Left;
    else
        return fail(d.line, "unknown face '" + f + "' (known: top, right, bottom, left)");
    if (!toInt(d.w[3], &s.phase) || s.phase < 0 || s.phase > 4)
        return fail(d.line, "the spike phase '" + d.w[3] + "' must be 0 to 4");
    for (const Spike& other : b->spikes)
        if (other.face == s.face)
            return fail(d.line, std::string("a second spike on the ") + faceName(s.face) + " face of " +
                                    cellText(b->cell) + " (the first is line " + std::to_string(other.line) +
                                    ")");
    // Indexed by the value of `Face`, so the rows must keep the order top, right, bottom, left of
    // that enum.
    static const int kOut[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    // The cell the spike points into: for the right face of (1,1) it is (2,1). At the grid's edge
    // it lies outside, where no block is found, so a spike may point out of the grid.
    Cell out{b->cell.i + kOut[static_cast<int>(s.face)][0], b->cell.j + kOut[static_cast<int>(s.face)][1]};
    if (const Block* n = level_->blockAt(out))
        return fail(d.line, std::string("the spike on the ") + faceName(s.face) + " face of " +
                                cellText(b->cell) + " faces the block at " + cellText(n->cell));
    s.line = d.line;
    b->spikes.push_back(s);
    return true;
}

bool Parser::applySolution(const Directive& d) {
    // Name, expected end and at least one tap are required, also when the expected end is "none".
    if (d.w.size() < 4) return fail(d.line, "expected: solution name win|fail|none tap ...");
    Solution s;
    s.name = d.w[1];
    s.expect = d.w[2];
    s.line = d.line;
    if (!isName(s.name))
        return fail(d.line, "'" + s.name + "' is not a solution name (letters, digits, _ and -)");
    for (const Solution& other : level_->solutions)
        if (other.name == s.name)
            return fail(d.line, "a second solution '" + s.name + "' (the first is line " +
                                    std::to_string(other.line) + ")");
    if (s.expect != "win" && s.expect != "fail" && s.expect != "none")
        return fail(d.line, "the expected end '" + s.expect + "' must be win, fail or none");
    // Below any time `toTime` can give, so a first tap at 0 is accepted. It also means that the
    // error below cannot arise for the first tap, and the word it quotes as the one before is a
    // tap too.
    double last = -1;
    for (size_t k = 3; k < d.w.size(); ++k) {
        double t = 0;
        if (!toTime(d.w[k], &t))
            return fail(d.line, "'" + d.w[k] + "' is not a tap time (seconds, at most three decimals)");
        // Compares values, not text, so "0.5 0.50" is refused as a repeat.
        if (t <= last) return fail(d.line, "tap times must increase: " + d.w[k] + " after " + d.w[k - 1]);
        last = t;
        // The written text is kept, not `t`, so "1.50" does not turn into "1.5" in the output.
        s.taps.push_back(d.w[k]);
    }
    level_->solutions.push_back(s);
    return true;
}

bool Parser::applyTrap(const Directive& d) {
    if (d.w.size() != 3)
        return fail(d.line, "expected: trap i,j x,y (the moving block, then where it stays)");
    const Block* b = blockArg(d, 1);
    if (!b) return false;
    if (b->kind != BlockKind::Moving && b->kind != BlockKind::Bomb)
        return fail(d.line,
                    "only moving blocks (M) and bombs (B) set traps; " + cellText(b->cell) + " is not one");
    Trap t;
    t.block = b->cell;
    t.line = d.line;
    // Uses `toPair` rather than `cellArg`, so the place is not tested against the grid here.
    // `checkTraps` refuses a place where the block sets no trap.
    if (!toPair(d.w[2], &t.at.i, &t.at.j)) return fail(d.line, "'" + d.w[2] + "' is not a cell x,y");
    for (const Trap& other : level_->traps)
        if (other.block == t.block && other.at == t.at)
            return fail(d.line, "a second trap of the block at " + cellText(t.block) + " at " +
                                    cellText(t.at) + " (the first is line " + std::to_string(other.line) +
                                    ")");
    level_->traps.push_back(t);
    return true;
}

// A trap line stands for a climb the compiler would warn of; one that names no such climb (a track changed
// since, a cell mistyped) would keep quiet about nothing and hide the next real one.
bool Parser::checkTraps() {
    // Worked out from the finished level, so a track written below its trap line counts too;
    // `applyTrap` could not decide this yet.
    const std::vector<OneTickClimb> climbs = oneTickClimbs(*level_);
    for (const Trap& t : level_->traps) {
        // Both the block's starting cell and the place must match, as one block may have several
        // such climbs.
        const bool found = std::any_of(climbs.begin(), climbs.end(), [&](const OneTickClimb& c) {
            return c.block->cell == t.block && c.at == t.at;
        });
        if (!found)
            return fail(t.line, "the block at " + cellText(t.block) + " sets no trap at " + cellText(t.at) +
                                    ": it does not stay there for one tick only where a larva's head can "
                                    "climb it");
    }
    return true;
}

// Looks for directives that never came and blames the grid row showing the block. A bomb needs a
// count but no track; without one it stands still.
bool Parser::checkBlocks() {
    for (const Block& b : level_->blocks) {
        if (b.kind == BlockKind::Moving && b.trackLine == 0)
            return fail(b.line, "the moving block at " + cellText(b.cell) +
                                    " has no track (a block that never moves is '#')");
        if (b.kind == BlockKind::Bomb && b.bombLine == 0)
            return fail(b.line, "the bomb at " + cellText(b.cell) + " has no 'bomb' count");
    }
    return true;
}

// Plays the block ticks and checks that no moving block ever runs into another block, at rest or on the way.
bool Parser::checkMoves() {
    // Takes each pair once. A full grid of 10 x 5 holds 50 blocks, which makes 1225 pairs.
    const std::vector<Block>& all = level_->blocks;
    for (size_t a = 0; a < all.size(); ++a) {
        for (size_t b = a + 1; b < all.size(); ++b) {
            // Two blocks that never move stand in different cells of the picture and cannot meet.
            if (all[a].track.empty() && all[b].track.empty()) continue;
            if (!checkPair(all[a], all[b])) return false;
        }
    }
    return true;
}

// Two blocks come back to the same places every common period of their two tracks (a block without one
// stays put), so one such period and the move that starts the next hold every meeting they can have. Every
// moving block travels in a straight line with the same easing over the same 0.3 s, so sampling the common
// progress of both moves finds every overlap.
bool Parser::checkPair(const Block& a, const Block& b) {
    // Tracks of 2 and 3 points meet again after 6 ticks. A block without a track counts as 1,
    // which leaves the other's period as it is; with 0 the common multiple would be 0 and only the
    // first tick would be played.
    const long period = std::lcm(std::max<long>(1, static_cast<long>(a.track.size())),
                                 std::max<long>(1, static_cast<long>(b.track.size())));
    // The cell of a block once `tick` has been played. Tick 0 is the starting cell, tick 1 the
    // first track point, and with three points tick 4 is the first one again.
    auto at = [](const Block& block, long tick) -> std::pair<double, double> {
        if (block.track.empty() || tick == 0) return {block.cell.i, block.cell.j};
        const Offset& o = block.track[(tick - 1) % static_cast<long>(block.track.size())];
        return {block.cell.i + o.x, block.cell.j + o.y};
    };
    // Two 33-point blocks in 44-point cells overlap when their cells are less than 3/4 of a cell apart on
    // both axes.
    const double limit = 0.75 - 1e-6;
    // Tick 1 leaves the starting cell, which need not be the track's last point. The move from the
    // last point back to the first is therefore seen only on tick period + 1, the seventh tick for
    // a period of 6.
    for (long tick = 1; tick <= period + 1; ++tick) {
        const auto a0 = at(a, tick - 1), a1 = at(a, tick);
        const auto b0 = at(b, tick - 1), b1 = at(b, tick);
        // Moves whose cells stay a whole cell apart on one axis cannot meet on the way.
        if (std::min(a0.first, a1.first) - std::max(b0.first, b1.first) >= 1 ||
            std::min(b0.first, b1.first) - std::max(a0.first, a1.first) >= 1 ||
            std::min(a0.second, a1.second) - std::max(b0.second, b1.second) >= 1 ||
            std::min(b0.second, b1.second) - std::max(a0.second, a1.second) >= 1)
            continue;
        // Both blocks use the same `f`, so one may enter a cell while another leaves it: with
        // (0,0) to (1,0) behind (1,0) to (2,0), they stay a whole cell apart throughout.
        for (int s = 0; s <= 32; ++s) {
            const double f = s / 32.0;
            const double dx = (a0.first + (a1.first - a0.first) * f) - (b0.first + (b1.first - b0.first) * f);
            const double dy =
                (a0.second + (a1.second - a0.second) * f) - (b0.second + (b1.second - b0.second) * f);
            // A block going from (0,0) to (2,0) past one at (1,0): at s = 4 it is at 0.25, exactly
            // 0.75 away, which is touching and allowed; at s = 5 it is at 0.3125, only 0.6875
            // away, and fails. The small margin in `limit` keeps rounding from turning a touch
            // into an overlap.
            if (std::fabs(dx) < limit && std::fabs(dy) < limit) {
                // `checkMoves` passes only pairs with at least one track, so the mover has a track
                // line to blame. When both move, `a` is named.
                const Block& mover = a.track.empty() ? b : a;
                const Block& other = &mover == &a ? b : a;
                return fail(mover.trackLine, "the track of the block at " + cellText(mover.cell) +
                                                 " runs it into the block from " + cellText(other.cell) +
                                                 " on block tick " + std::to_string(tick));
            }
        }
    }
    return true;
}

}  // namespace

bool parseLevel(const std::string& name, const std::string& text, Level* level, SourceError* error) {
    *level = Level();
    *error = SourceError();
    // Made after the two resets above, because its constructor already writes the name into the
    // level and the error.
    Parser p(name, level, error);
    return p.run(text);
}

// The letters follow the order of `BlockKind` and must change with it. A cell holds one block at
// most, so the ID is unique within a level.
std::string blockID(const Block& b) {
    static const char kLetter[] = {'S', 'F', 'M', 'B'};
    return kLetter[static_cast<int>(b.kind)] + std::to_string(b.cell.i) + "_" + std::to_string(b.cell.j);
}

// The last letter follows the order of `Face`; 'B' means bottom here, not bomb. `applySpike`
// allows one spike per face, which keeps these IDs unique too.
std::string spikeID(const Block& b, Face face) {
    static const char kFace[] = {'T', 'R', 'B', 'L'};
    return "K" + std::to_string(b.cell.i) + "_" + std::to_string(b.cell.j) + kFace[static_cast<int>(face)];
}

}  // namespace levels
