#pragma once
// The game service on the desktop: a local leaderboard kept in the key-value store. It reports the
// connection shortly after it starts, keeps the best score saved to each leaderboard, answers loads
// through the score entry point and shows the leaderboards in a message box (in a window) or the log.
//
// Its keys ("desktop.leaderboard:<id>" for a score, "desktop.leaderboardIndex" for the list of
// leaderboards) start with "desktop.", so they never meet the game's own keys ("ssd*", "_inVer",
// "_raVer").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/services/MainLoopQueue.h"

namespace desktop {

class LocalLeaderboard {
public:
    /// How long after start the connection is reported.
    static constexpr float CONNECT_DELAY = 1.0f;
    /// How long a load takes to answer.
    static constexpr float LOAD_DELAY = 0.2f;
    static constexpr const char* SCORE_KEY_PREFIX = "desktop.leaderboard:";
    static constexpr const char* INDEX_KEY = "desktop.leaderboardIndex";

    /// `window`: the leaderboards are shown in a message box; otherwise only logged.
    explicit LocalLeaderboard(bool window);

    /// Starts connecting: the connect report goes out CONNECT_DELAY seconds later.
    void start();
    bool getIsConnected() const { return connected_; }
    /// Keeps `score` when it beats the stored best of `leaderboard` (or none is stored).
    void saveScore(int32_t score, const std::string& leaderboard);
    /// Answers with the best score of `leaderboard` (0 when none) LOAD_DELAY seconds later.
    void loadScore(const std::string& leaderboard);
    /// Shows every leaderboard with its best score.
    void showLeaderboard();

    /// The stored best score of `leaderboard`; none when nothing (or a damaged value) is stored.
    static std::optional<int32_t> getBestScore(const std::string& leaderboard);
    /// The leaderboards that hold a score, in the order they got their first one.
    static std::vector<std::string> getLeaderboards();
    /// The text shown by showLeaderboard.
    static std::string describe();

private:
    bool window_;
    bool connected_ = false;
    MainLoopQueue queue_;
};

}  // namespace desktop
