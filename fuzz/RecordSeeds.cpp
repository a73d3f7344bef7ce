// wrimble_record_seeds: writes the record fuzzer's seeds, settings and theme records as the game encodes
// them (fresh, and in play, under the live encoder form), into a folder.
//
//   wrimble_record_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "SceneDirector.h"
#include "SettingData.h"
#include "ThemeData.h"
#include "engine/core/RefPtr.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool write(const std::string& folder, const std::string& name, const std::string& code) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << code;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wrimble_record_seeds <folder>\n");
        return 2;
    }
    fuzz::setUpQuietProcess();
    // Records are stored under the live form, as the game installs it at start.
    SceneDirector::installEncoderForm();
    const std::string folder = argv[1];
    eng::RefPtr<SettingData> setting = SettingData::create();
    eng::RefPtr<ThemeData> theme = ThemeData::create();
    bool ok = write(folder, "settings_fresh", setting->getEncodeData()) &&
              write(folder, "theme_fresh", theme->getEncodeData());

    setting->setIsMuteMusic(true);
    setting->loseLife();
    setting->loseLife();
    setting->setThunderboltCount(7);
    setting->setIsPlayingGame(true);
    theme->setEnableLevel(27);
    theme->setRetryCount(3);
    theme->setDropCount(41);
    theme->setLastScore(25997);
    theme->setIsRewardLevelBonus(true);
    ok = ok && write(folder, "settings_in_play", setting->getEncodeData()) &&
         write(folder, "theme_in_play", theme->getEncodeData());
    if (!ok) std::fprintf(stderr, "wrimble_record_seeds: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
