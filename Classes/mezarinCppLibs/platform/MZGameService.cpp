#include "mezarinCppLibs/platform/MZGameService.h"

#include <utility>

#include "engine/platform/JniHelper.h"
#include "mezarinCppLibs/scheduling/MZScheduler.h"

namespace {

// A loaded score is handed to the game from the main loop's timers after this delay.
constexpr float LOADED_SCORE_DELAY = 0.3f;

}  // namespace

MZGameService::LoadScoreCallback MZGameService::cb_loadScore;

MZGameService* MZGameService::getInstance() {
    static MZGameService* instance = [] {
        auto* service = new MZGameService();
        service->init();
        return service;
    }();
    return instance;
}

MZGameService::~MZGameService() = default;

bool MZGameService::init() {
    return true;
}

void MZGameService::connect() {}

bool MZGameService::getIsConnected() {
    return eng::JniHelper::callStaticBooleanMethod(PLATFORM_CLASS, "getIsConnected", "()Z");
}

void MZGameService::saveScore(int32_t score, const std::string& leaderboard) {
    if (getIsConnected()) {
        eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "saveScore", "(ILjava/lang/String;)V", score,
                                             leaderboard);
    } else {
        archivedScoreMap[leaderboard] = score;
    }
}

void MZGameService::saveArchivedScore() {
    if (archivedScoreMap.empty()) return;
    // The archive is emptied before sending: a score that still finds no connection (the platform reported
    // one that is gone again) goes back into the archive instead of being lost.
    std::map<std::string, int32_t> scores;
    scores.swap(archivedScoreMap);
    for (const auto& [leaderboard, score] : scores) saveScore(score, leaderboard);
}

void MZGameService::loadScore(LoadScoreCallback callback, const std::string& leaderboard) {
    cb_loadScore = std::move(callback);
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "loadScore", "(Ljava/lang/String;)V", leaderboard);
}

void MZGameService::showLeaderboard() {
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "showLeaderboard", "()V");
}

void MZGameService::showAchievment() {
    eng::JniHelper::callStaticVoidMethod(PLATFORM_CLASS, "showAchievment", "()V");
}

extern "C" void Java_mezarinJavaLibs_data_MZJGameServiceGoogle_connectCallback(void* /*env*/,
                                                                               void* /*thiz*/) {
    MZGameService::getInstance()->saveArchivedScore();
}

extern "C" void Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(void* /*env*/,
                                                                                 void* /*thiz*/,
                                                                                 int32_t score) {
    // A score nobody asked for (or a second report of one load) is dropped.
    if (!MZGameService::cb_loadScore) return;
    MZScheduler::getInstance()->scheduleOnce(
        [score] {
            // Whatever load callback is pending when the delay is over gets the score, once.
            MZGameService::LoadScoreCallback callback = std::move(MZGameService::cb_loadScore);
            MZGameService::cb_loadScore = nullptr;
            if (callback) callback(score);
        },
        LOADED_SCORE_DELAY);
}
