#include "platform/desktop/services/LocalLeaderboard.h"

#include <SDL.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/io/UserDefault.h"
#include "mezarinCppLibs/platform/MZGameService.h"

namespace desktop {
namespace {

constexpr const char* TAG = "desktop";
constexpr char INDEX_SEPARATOR = '\n';

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

}  // namespace

LocalLeaderboard::LocalLeaderboard(bool window) : window_(window) {}

void LocalLeaderboard::start() {
    queue_.later(CONNECT_DELAY, [this] {
        connected_ = true;
        eng::platformLog(eng::LogLevel::Info, TAG, "game service: connected to the local leaderboard");
        Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(nullptr, nullptr);
    });
}

std::optional<int32_t> LocalLeaderboard::getBestScore(const std::string& leaderboard) {
    const std::string text = store()->getStringForKey(SCORE_KEY_PREFIX + leaderboard);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        eng::platformLog(eng::LogLevel::Warn, TAG, "game service: the stored score of %s is damaged; ignored",
                         leaderboard.c_str());
        return std::nullopt;
    }
    return value;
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
    if (leaderboard.empty() || leaderboard.find(INDEX_SEPARATOR) != std::string::npos) {
        eng::platformLog(eng::LogLevel::Warn, TAG, "game service: no leaderboard named \"%s\"; score dropped",
                         leaderboard.c_str());
        return;
    }
    const std::optional<int32_t> best = getBestScore(leaderboard);
    if (best && *best >= score) {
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
    store()->setStringForKey(SCORE_KEY_PREFIX + leaderboard, std::to_string(score));
    store()->flush();
    eng::platformLog(eng::LogLevel::Info, TAG, "game service: new best %d on %s", score, leaderboard.c_str());
}

void LocalLeaderboard::loadScore(const std::string& leaderboard) {
    const int32_t score = getBestScore(leaderboard).value_or(0);
    queue_.later(LOAD_DELAY, [score, leaderboard] {
        eng::platformLog(eng::LogLevel::Info, TAG, "game service: loaded %d from %s", score,
                         leaderboard.c_str());
        Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, score);
    });
}

std::string LocalLeaderboard::describe() {
    std::string text;
    for (const std::string& board : getLeaderboards()) {
        const std::optional<int32_t> best = getBestScore(board);
        if (!best) continue;
        text += board + ": " + std::to_string(*best) + "\n";
    }
    return text.empty() ? "No scores yet.\n" : text;
}

void LocalLeaderboard::showLeaderboard() {
    const std::string text = describe();
    eng::platformLog(eng::LogLevel::Info, TAG, "game service: leaderboards\n%s", text.c_str());
    if (!window_) return;
    queue_.later(0, [text] {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Leaderboards", text.c_str(), nullptr) !=
            0) {
            eng::platformLog(eng::LogLevel::Warn, TAG, "no message box (%s)", SDL_GetError());
        }
    });
}

}  // namespace desktop
