#pragma once
// The game service: leaderboard scores and the leaderboard screen, run by the platform side.
//
// The calls go to static methods of "mezarinJavaLibs/data/MZJGameServiceGoogle". Scores saved while the
// service is not connected wait in an archive, the last one per leaderboard, and are sent when the
// platform reports the connection. Two native entry points (declared at the end of this header) bring the
// platform's reports back: the connection and a loaded score.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"

class MZGameService : public eng::Ref {
public:
    using LoadScoreCallback = std::function<void(int32_t score)>;

    /// Class path of the platform-side class answering these calls.
    static constexpr const char* PLATFORM_CLASS = "mezarinJavaLibs/data/MZJGameServiceGoogle";

    /// The one instance, made and initialised on first use; it lives for the whole process.
    static MZGameService* getInstance();

    MZGameService() = default;
    ~MZGameService() override;
    /// Always succeeds.
    virtual bool init();

    /// Nothing to do on this side: the platform connects by itself and reports it.
    void connect();
    /// Whether the platform's game service is connected; false when the platform cannot say.
    bool getIsConnected();
    /// Sends `score` to the leaderboard when connected; otherwise keeps it in the archive, replacing an
    /// earlier archived score of the same leaderboard.
    void saveScore(int32_t score, const std::string& leaderboard);
    /// Sends every archived score, in the order of the leaderboard identifiers, and empties the archive.
    void saveArchivedScore();
    /// Keeps `callback` as the pending load callback (replacing an earlier one) and asks the platform for
    /// the player's score on the leaderboard; the answer runs the callback 0.3 s after it arrives.
    void loadScore(LoadScoreCallback callback, const std::string& leaderboard);
    /// Asks the platform to show the leaderboards.
    void showLeaderboard();
    /// Asks the platform to show the achievements.
    void showAchievment();

    /// The scores waiting for a connection, one per leaderboard.
    const std::map<std::string, int32_t>& getArchivedScoreMap() const { return archivedScoreMap; }

    /// The pending load callback; empty when no load waits for its answer.
    static LoadScoreCallback cb_loadScore;

protected:
    std::map<std::string, int32_t> archivedScoreMap;
};

// Native entry points of the platform side's game-service class (the environment and the calling class
// are not used). Must be called on the main loop thread.
extern "C" {
/// The game service is connected: the archived scores are sent at once.
void Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(void* env, void* thiz);
/// The answer to a score load: the pending load callback gets `score` 0.3 s later.
void Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(void* env, void* thiz, int32_t score);
}
