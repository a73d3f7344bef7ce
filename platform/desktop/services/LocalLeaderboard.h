#pragma once
// The game service on the desktop: a local leaderboard kept in a key-value store of its own, the file
// "leaderboard.sqlite" beside the game's saves, so that it stands in for a remote service: a lost or damaged
// save file can be restored from it. The keys an older build kept among the saves move into it. It reports
// the connection shortly after it starts, keeps the best score saved to each leaderboard and its best scores
// with the day each was saved, answers loads through the score entry point and shows the leaderboards to
// the player as a notice of the alert dialog (headless: in the log).
//
// Its keys ("desktop.leaderboard:<id>" for the best score, "desktop.leaderboardScores:<id>" for the best
// scores with their dates, one "<score> <YYYY-MM-DD>" a line, "desktop.leaderboardIndex" for the list of
// leaderboards) start with "desktop.", so they never meet the game's own keys ("ssd*", "_inVer",
// "_raVer").
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/UserDefault.h"
#include "platform/desktop/services/AlertDialog.h"
#include "platform/desktop/services/MainLoopQueue.h"

namespace desktop {

class LocalLeaderboard {
public:
    /// How long after start the connection is reported.
    static constexpr float CONNECT_DELAY = 1.0f;
    /// How long a load takes to answer.
    static constexpr float LOAD_DELAY = 0.2f;
    static constexpr const char* SCORE_KEY_PREFIX = "desktop.leaderboard:";
    static constexpr const char* SCORES_KEY_PREFIX = "desktop.leaderboardScores:";
    static constexpr const char* INDEX_KEY = "desktop.leaderboardIndex";
    /// How many best scores a leaderboard keeps.
    static constexpr size_t KEPT_SCORES = 10;
    static constexpr const char* TITLE = "Leaderboard";
    static constexpr const char* CLOSE = "Close";
    /// The game's prefix of its leaderboard identifiers, which their titles leave out.
    static constexpr const char* GAME_PREFIX = "wrimble_";
    /// U+2007, a space as wide as a digit.
    static constexpr const char* FIGURE_SPACE = "\xE2\x80\x87";

    /// One of the best scores and the day it was saved ("" when a store of an older build kept none).
    struct Entry {
        int32_t score = 0;
        std::string date;
        bool operator==(const Entry& other) const { return score == other.score && date == other.date; }
    };

    /// Shows the leaderboards through `alerts`.
    explicit LocalLeaderboard(AlertDialog& alerts);

    /// Starts connecting: the connect report goes out CONNECT_DELAY seconds later.
    void start();
    bool getIsConnected() const { return connected_; }
    /// Keeps `score` when it beats the stored best of `leaderboard` (or none is stored).
    void saveScore(int32_t score, const std::string& leaderboard);
    /// Answers with the best score of `leaderboard` (0 when none) LOAD_DELAY seconds later.
    void loadScore(const std::string& leaderboard);
    /// Shows every leaderboard with its best scores and their dates.
    void showLeaderboard();

    /// The stored best score of `leaderboard`; none when nothing (or a damaged value) is stored.
    static std::optional<int32_t> getBestScore(const std::string& leaderboard);
    /// The leaderboards that hold a score, in the order they got their first one.
    static std::vector<std::string> getLeaderboards();
    /// The best scores of `leaderboard`, best first; distinct scores, each with the day it was first saved.
    static std::vector<Entry> getBestScores(const std::string& leaderboard);
    /// The text shown by showLeaderboard: each leaderboard under its title, its best scores in rows of
    /// rank, score and day whose columns line up.
    static std::string describe();
    /// The store the board keeps its keys in (beside the game's saves; opened on first use).
    static eng::UserDefault* store();
    /// The title a player reads for a leaderboard's identifier: "wrimble_total_score" is "Total score".
    static std::string titleOf(const std::string& leaderboard);
    /// Where the dates come from (none: the system clock); the day is the local one.
    static void setClock(std::function<std::time_t()> clock);

private:
    static void keepScore(int32_t score, const std::string& leaderboard);

    AlertDialog& alerts_;
    bool connected_ = false;
    MainLoopQueue queue_;
};

}  // namespace desktop
