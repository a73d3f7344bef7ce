#pragma once
// What the game-data tests share: a store file of their own, a set clock, a recording platform side, the
// sounds the records play (MP3 tones made at test time) and helpers to write raw records.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RecordCodec.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/SystemClock.h"
#include "engine_audio/AudioTestSupport.h"
#include "framework_platform/RecordingPlatform.h"
#include "mezarinCppLibs/encoding/MZEncoder.h"
#include "support/TempDir.h"

namespace gamedata {

/// Points the key-value store at a fresh file of the scope's own, sets the clock and registers a platform
/// side; everything is put back at the end of the scope.
class DataEnvironment {
public:
    static constexpr int32_t START_SECOND = 10000;

    explicit DataEnvironment(int32_t now = START_SECOND) {
        storePath = dir / "store.sqlite";
        eng::UserDefault::resetForTests(storePath);
        setNow(now);
        platform.buildVersion = "1.2.0";
    }
    ~DataEnvironment() {
        eng::UserDefault::resetForTests();
        eng::setUptimeOverride(std::nullopt);
    }
    DataEnvironment(const DataEnvironment&) = delete;
    DataEnvironment& operator=(const DataEnvironment&) = delete;

    void setNow(int32_t seconds) { eng::setUptimeOverride(seconds); }
    eng::UserDefault* store() const { return eng::UserDefault::getInstance(); }

    wtest::TempDir dir;
    std::string storePath;
    testutil::RecordingPlatform platform;
};

/// The form integer of a flag under the encoder's current form.
inline int32_t flag(bool value) {
    return MZEncoder::getInstance()->getFormIntegerFromBoolean(value);
}

/// A code of raw record values, weighted as the records weigh them, under `key`.
inline std::string encodeRecord(const std::vector<int32_t>& values, const std::string& key) {
    return record::encode(values, key);
}

/// Stores `code` under `key` as the game saves a record: with its check value, in one transaction.
inline bool storeRecord(const std::string& key, const std::string& code) {
    return eng::UserDefault::getInstance()->setStringsForKeys(
        {{key, code}, {record::checkKey(key), record::checkOf(code)}});
}

/// The sixteen values of a sound settings record: sound on, music off, 3 lives, ad count 2, lost second
/// `lost`, 4 thunderbolts, reward stamps 77 and 88, the thunderbolt page shown.
inline std::vector<int32_t> settingValues(int32_t lost = 0) {
    return {flag(false), flag(true),  flag(false), 3, 2,  flag(false), flag(false), lost,
            4,           flag(false), 0,           0, 77, 88,          flag(true),  0};
}

/// The eight values of a sound theme record: 7 retries, 9 drops, level 12, last score 10993, bonus taken.
inline std::vector<int32_t> themeValues() {
    return {flag(true), 7, 9, flag(false), 12, flag(true), 10993, flag(true)};
}

/// Makes the sounds the records play findable (tones in the audio scratch folder) and returns the id the
/// next playback will get: playback ids are handed out in order.
inline int nextPlaybackId() {
    for (const char* name : {"life_chargeAll.mp3", "item_buy.mp3"}) audiotest::tone(name, 2.0);
    std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    if (std::find(paths.begin(), paths.end(), audiotest::scratchDir()) == paths.end()) {
        paths.push_back(audiotest::scratchDir());
        eng::FileUtils::getInstance()->setSearchPaths(paths);
    }
    const int probe = eng::AudioEngine::play2d(audiotest::tone("probe.mp3", 0.2));
    eng::AudioEngine::stop(probe);
    return probe + 1;
}

/// Whether the playback `id` is sounding.
inline bool isPlaying(int id) {
    return eng::AudioEngine::getState(id) == eng::AudioState::PLAYING;
}

}  // namespace gamedata
