/*
 * Keeps scores in a key-value file beside the game's saves and answers the game's score calls from
 * it. Each leaderboard has a best score under one key and a dated list under another, and an index
 * key names the boards. Saving updates these together and flushes once; reading merges the two, so
 * a best score missing from the list still shows. Connecting and loading report back to the game
 * through a delayed queue, and the summary of the boards is built as text for the log and a
 * notice.
 */
#include "platform/desktop/services/LocalLeaderboard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/UserDefault.h"
#include "mezarinCppLibs/platform/MZGameService.h"

namespace desktop {
namespace {

constexpr const char* TAG = "desktop";
constexpr char INDEX_SEPARATOR = '\n';

constexpr const char* FILE_NAME = "leaderboard.sqlite";
constexpr const char* KEY_PREFIX = "desktop.";

eng::UserDefault* store() {
    return LocalLeaderboard::store();
}

// Moves the leaderboard's keys an older build kept among the game's saves into the board's own file; a key
// the board already holds keeps the board's value. The saves lose them only once the board has them.
void takeOverOlderKeys(eng::UserDefault& board) {
    eng::UserDefault* saves = eng::UserDefault::getInstance();
    std::vector<std::pair<std::string, std::string>> missing;
    std::vector<std::string> keys;
    for (const auto& [key, value] : saves->getAll()) {
        if (key.rfind(KEY_PREFIX, 0) != 0) continue;
        keys.push_back(key);
        // An empty value counts as absent, so the older one replaces it.
        if (board.getStringForKey(key).empty()) missing.emplace_back(key, value);
    }
    if (keys.empty()) return;
    // When the board already holds every key there is nothing to write, and the old ones are
    // dropped straight away.
    if (!missing.empty() && !(board.setStringsForKeys(missing) && board.flush())) {
        eng::platformLog(eng::LogLevel::Error, TAG,
                         "game service: cannot move the leaderboard out of \"%s\" into \"%s\": %s; it stays "
                         "where it is",
                         saves->getFilePath().c_str(), board.getFilePath().c_str(),
                         board.getProblem().c_str());
        return;
    }
    saves->deleteValuesForKeys(keys);
    saves->flush();
    eng::platformLog(eng::LogLevel::Info, TAG, "game service: the leaderboard moved from \"%s\" into \"%s\"",
                     saves->getFilePath().c_str(), board.getFilePath().c_str());
}

// Never destroyed, so it can still be used while other statics are torn down at exit. An unset
// source means the system's time.
std::function<std::time_t()>& clock() {
    static auto* source = new std::function<std::time_t()>();
    return *source;
}

std::string today() {
    const std::time_t now = clock() ? clock()() : std::time(nullptr);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The whole text has to be one number within 32 bits: "-5" is read, while "12a", "+5", " 5" and
// "2147483648" give no value.
std::optional<int32_t> parseScore(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The stored lines "<score> <date>"; a damaged line is skipped.
std::vector<LocalLeaderboard::Entry> readEntries(const std::string& leaderboard) {
    std::vector<LocalLeaderboard::Entry> entries;
    const std::string text = store()->getStringForKey(LocalLeaderboard::SCORES_KEY_PREFIX + leaderboard);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Without a space the line is a score alone: "120" is read as 120 with no date, since both
        // the cut and the test below take npos.
        const size_t space = line.find(' ');
        if (std::optional<int32_t> score = parseScore(line.substr(0, space)))
            entries.push_back({*score, space == std::string::npos ? "" : line.substr(space + 1)});
        start = end + 1;
    }
    return entries;
}

// Best first, a tie in the order kept, no more than the leaderboard keeps.
void keepBestFirst(std::vector<LocalLeaderboard::Entry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LocalLeaderboard::Entry& a, const LocalLeaderboard::Entry& b) { return a.score > b.score; });
    if (entries.size() > LocalLeaderboard::KEPT_SCORES) entries.resize(LocalLeaderboard::KEPT_SCORES);
}
}  // namespace

LocalLeaderboard::LocalLeaderboard(AlertDialog& alerts) : alerts_(alerts) {}

eng::UserDefault* LocalLeaderboard::store() {
    static auto* board = new eng::UserDefault(std::string());
    static auto* boardPath = new std::string();
    // Beside the game's saves, wherever they are.
    const std::string saves = eng::UserDefault::getInstance()->getFilePath();
    const size_t slash = saves.rfind('/');
    const std::string path = (slash == std::string::npos ? "" : saves.substr(0, slash + 1)) + FILE_NAME;
    // The path is worked out on each call, so the board follows when the saves move; switching
    // file also looks for older keys. Saves at "data/game.db" give "data/leaderboard.sqlite", and
    // a path without a slash gives the bare file name.
    if (*boardPath != path) {
        *boardPath = path;
        board->setFilePath(path);
        takeOverOlderKeys(*board);
    }
    return board;
}

void LocalLeaderboard::setClock(std::function<std::time_t()> source) {
    clock() = std::move(source);
}

void LocalLeaderboard::start() {
    queue_.later(CONNECT_DELAY, [this] {
        // Set before the callback, so the state is already right for code the callback runs.
        connected_ = true;
        eng::platformLog(eng::LogLevel::Info, TAG, "game service: connected to the local leaderboard");
        Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(nullptr, nullptr);
    });
}

// No value means either no score yet or a damaged one; only the damaged one is logged.
std::optional<int32_t> LocalLeaderboard::getBestScore(const std::string& leaderboard) {
    const std::string text = store()->getStringForKey(SCORE_KEY_PREFIX + leaderboard);
    if (text.empty()) return std::nullopt;
    const std::optional<int32_t> value = parseScore(text);
    if (!value) {
        eng::platformLog(eng::LogLevel::Warn, TAG, "game service: the stored score of %s is damaged; ignored",
                         leaderboard.c_str());
    }
    return value;
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::getBestScores(const std::string& leaderboard) {
    std::vector<Entry> entries = readEntries(leaderboard);
    // A store of an older build kept the best score alone.
    const std::optional<int32_t> best = getBestScore(leaderboard);
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&best](const Entry& e) { return best && e.score == *best; });
    // With 90 and 70 listed and a best of 120, 120 is added without a date and then sorted to the
    // front.
    if (best && !listed) entries.push_back({*best, ""});
    keepBestFirst(entries);
    return entries;
}

// Writes the list without flushing, so the caller has to. A score already listed leaves the list
// as stored, and one below a full list is added, sorted last and cut again.
void LocalLeaderboard::keepScore(int32_t score, const std::string& leaderboard) {
    std::vector<Entry> entries = getBestScores(leaderboard);
    for (const Entry& entry : entries)
        if (entry.score == score) return;  // the day it was first reached stays
    entries.push_back({score, today()});
    keepBestFirst(entries);
    std::string text;
    for (const Entry& entry : entries) {
        if (!text.empty()) text += '\n';
        text += std::to_string(entry.score) + (entry.date.empty() ? "" : " " + entry.date);
    }
    store()->setStringForKey(SCORES_KEY_PREFIX + leaderboard, text);
}

std::vector<std::string> LocalLeaderboard::getLeaderboards() {
    std::vector<std::string> list;
    const std::string index = store()->getStringForKey(INDEX_KEY);
    size_t start = 0;
    while (start < index.size()) {
        size_t end = index.find(INDEX_SEPARATOR, start);
        if (end == std::string::npos) end = index.size();
        if (end > start) list.push_back(index.substr(start, end - start));
        start = end + 1;
    }
    return list;
}

void LocalLeaderboard::saveScore(int32_t score, const std::string& leaderboard) {
    // The index joins names with line breaks, so a name holding one would be read back as two
    // boards.
    if (leaderboard.empty() || leaderboard.find(INDEX_SEPARATOR) != std::string::npos) {
        eng::platformLog(eng::LogLevel::Warn, TAG, "game service: no leaderboard named \"%s\"; score dropped",
                         leaderboard.c_str());
        return;
    }
    const std::optional<int32_t> best = getBestScore(leaderboard);
    // A score that does not beat the best is still offered to the list: with a best of 120, a 90
    // can be listed while the best key stays. A missing or damaged best lets any score through to
    // the part below.
    if (best && *best >= score) {
        keepScore(score, leaderboard);
        store()->flush();
        eng::platformLog(eng::LogLevel::Info, TAG, "game service: %d on %s (best stays %d)", score,
                         leaderboard.c_str(), *best);
        return;
    }
    std::vector<std::string> boards = getLeaderboards();
    bool known = false;
    for (const std::string& board : boards) known = known || board == leaderboard;
    if (!known) {
        std::string index = store()->getStringForKey(INDEX_KEY);
        if (!index.empty()) index += INDEX_SEPARATOR;
        store()->setStringForKey(INDEX_KEY, index + leaderboard);
    }
    // Must come before the best score is stored. Otherwise getBestScores() would add the new best
    // without a date, keepScore() would take it for a known score and return, and today's date
    // would be lost.
    keepScore(score, leaderboard);
    store()->setStringForKey(SCORE_KEY_PREFIX + leaderboard, std::to_string(score));
    store()->flush();
    eng::platformLog(eng::LogLevel::Info, TAG, "game service: new best %d on %s", score, leaderboard.c_str());
}

void LocalLeaderboard::loadScore(const std::string& leaderboard) {
    // Read now and delivered later, so a score saved in between is not in the report; a board
    // without a score reports 0. The lambda holds copies and needs nothing of this object.
    const int32_t score = getBestScore(leaderboard).value_or(0);
    queue_.later(LOAD_DELAY, [score, leaderboard] {
        eng::platformLog(eng::LogLevel::Info, TAG, "game service: loaded %d from %s", score,
                         leaderboard.c_str());
        Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, score);
    });
}

std::string LocalLeaderboard::titleOf(const std::string& leaderboard) {
    std::string title = leaderboard;
    // The prefix goes only when something follows it, so this never empties a title.
    if (title.rfind(GAME_PREFIX, 0) == 0 && title.size() > std::strlen(GAME_PREFIX))
        title.erase(0, std::strlen(GAME_PREFIX));
    for (char& c : title)
        if (c == '_') c = ' ';
    // The cast matters, as toupper is undefined for negative char values other than EOF.
    // "time_attack" ends as "Time attack".
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

std::string LocalLeaderboard::describe() {
    std::string text;
    for (const std::string& board : getLeaderboards()) {
        const std::vector<Entry> entries = getBestScores(board);
        if (entries.empty()) continue;
        if (!text.empty()) text += "\n";
        text += titleOf(board) + "\n";
        // Ranks and scores stand right-aligned in columns: the padding is of figure spaces, as wide as
        // a digit, so the columns hold in the proportional font the notice is drawn in too.
        const size_t rankWidth = std::to_string(entries.size()).size();
        size_t scoreWidth = 0;
        for (const Entry& entry : entries)
            scoreWidth = std::max(scoreWidth, std::to_string(entry.score).size());
        // Adds one figure space per missing digit: next to 1200, the score 85 gets two. It counts
        // loop steps and not the bytes of the pad, as a figure space may take several.
        auto padded = [](const std::string& digits, size_t width) {
            std::string pad;
            for (size_t i = digits.size(); i < width; ++i) pad += FIGURE_SPACE;
            return pad + digits;
        };
        for (size_t i = 0; i < entries.size(); ++i) {
            text += padded(std::to_string(i + 1), rankWidth) + ".  " +
                    padded(std::to_string(entries[i].score), scoreWidth) + "   " +
                    (entries[i].date.empty() ? "(no date kept)" : entries[i].date) + "\n";
        }
    }
    return text.empty() ? "No scores yet.\n" : text;
}

void LocalLeaderboard::showLeaderboard() {
    std::string text = describe();
    eng::platformLog(eng::LogLevel::Info, TAG, "game service: leaderboards\n%s", text.c_str());
    // The log gets the closing line break, the notice does not.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    alerts_.notify({TITLE, text, "", CLOSE, ""});
}

}  // namespace desktop
