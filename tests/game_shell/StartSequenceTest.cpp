// The start sequence from the intro to the main menu on the real content: the encoder's live form, the
// application data's first use with the body definitions and the bomb debris, the ads setup, the asset
// group "common", the music half a second later, the game service's connection, and the main menu with its
// fade. Also: a record saved in one run reads back in the next, and a damaged record on the way in.
#include <gtest/gtest.h>

#include <algorithm>

#include "ShellTestSupport.h"
#include "engine/app/TransitionFade.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

using shelltest::framesFor;
using shelltest::ShellTest;

// The shared sounds of the group "common", as the game plays them.
const char* const COMMON_SOUNDS[] = {
    "bomb_alarm.mp3",     "bomb_burst.mp3",     "game_complete.mp3",  "larva_cut.mp3",
    "larva_drop.mp3",     "larva_dropHit1.mp3", "larva_dropHit2.mp3", "larva_dropHit3.mp3",
    "larva_dropHit4.mp3", "larva_dropHit5.mp3", "larva_scream.mp3",   "larva_step.mp3",
    "life_chargeAll.mp3", "life_chargeOne.mp3", "life_drop.mp3",      "life_notification.mp3",
    "life_warning.mp3",   "menu_capture.mp3",   "menu_next.mp3",      "menu_slide.mp3",
    "menu_touch.mp3",     "score_counting.mp3", "spike_show.mp3",
};

constexpr const char* COMMON_SHEET = "@frame_gameEffect.plist";
constexpr const char* COMMON_SHEET_PICTURE = "@frame_gameEffect.png";

class StartSequenceTest : public ShellTest {
protected:
    // How many files of the group "common" the engine's caches hold: the sheet's picture, its frames and
    // each sound.
    static int commonFilesLoaded() {
        int loaded = 0;
        if (eng::TextureCache::getInstance()->getTextureForKey(COMMON_SHEET_PICTURE)) ++loaded;
        if (eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("gameEffect_spikeA1_01.png")) ++loaded;
        for (const char* sound : COMMON_SOUNDS) loaded += eng::AudioEngine::isPreloaded(sound) ? 1 : 0;
        return loaded;
    }
    // Empties the caches of the group's files (an earlier test of this program may have filled them); the
    // host's start has set the search paths.
    static void uncacheCommonFiles() {
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(COMMON_SHEET);
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::getInstance()->removeUnusedTextures();
        for (const char* sound : COMMON_SOUNDS) eng::AudioEngine::uncache(sound);
    }

    // Steps until the start sequence has opened the main menu (its fade begins); the frames it took.
    int stepToStartSequence() {
        int frames = 0;
        while (sceneKey() != SceneDirector::MAIN_SCENE && frames < 200) {
            step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(StartSequenceTest, TheIntroHandsOverToTheStartSequenceWhichOpensTheMainMenu) {
    MZEncodeForm* defaultForm = MZEncoder::getInstance()->getForm();
    launch();

    // The logo fades in for 0.4 s and stands for 0.4 s; until then the application data does not exist.
    step(framesFor(0.75f));
    EXPECT_EQ(sceneKey(), SceneDirector::INTRO_SCENE);
    EXPECT_FALSE(director()->getIsStarted());
    EXPECT_EQ(MZEncoder::getInstance()->getForm(), defaultForm);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("_inVer"), "");  // no application data yet
    EXPECT_TRUE(platform->getAds().getGameIdentifier().empty());

    const int frames = framesFor(0.75f) + stepToStartSequence();
    EXPECT_GE(frames, framesFor(0.8f) - 1);
    EXPECT_LE(frames, framesFor(0.8f) + 2);

    // 1. The live form of the encoder.
    MZEncodeForm* form = MZEncoder::getInstance()->getForm();
    ASSERT_NE(form, defaultForm);
    EXPECT_EQ(form->getIndexKeyVec(), (std::vector<int32_t>{5013, 6725}));
    EXPECT_EQ(form->getPromiseKey(), "quillet");
    EXPECT_EQ(form->getNullityKey(), MZEncodeForm::DEFAULT_NULLITY_KEY);
    EXPECT_TRUE(director()->getIsStarted());

    // 2. The application data's first use: the records of a first run, the definitions.
    AppData* data = AppData::getInstance();
    ASSERT_NE(data->getSettingData(), nullptr);
    EXPECT_EQ(data->getSettingData()->getLifeCount(), 5);
    ASSERT_NE(data->getCurrentThemeData(), nullptr);
    EXPECT_EQ(data->getCurrentThemeData()->getEnableLevel(), 1);
    EXPECT_NE(eng::UserDefault::getInstance()->getStringForKey("_inVer"), "");
    EXPECT_GT(data->getBodyDataMp().size(), 10u);
    EXPECT_NE(data->getBodyDataMp().find("larvaHead"), nullptr);
    EXPECT_NE(data->getAssembleDataMp().find(AppData::BOMB_ASSEMBLE_KEY), nullptr);

    // 3. The ads service with the game's identifier.
    EXPECT_EQ(platform->getAds().getGameIdentifier(), AppData::ADS_GAME_IDENTIFIER);

    // 4. The effect sheet is in the frame cache; every sound of the group is found.
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("gameEffect_spikeA1_01.png"),
              nullptr);
    for (const char* sound : COMMON_SOUNDS) {
        EXPECT_NE(eng::FileUtils::getInstance()->fullPathForFilename(sound), "") << sound;
    }

    // 7. The main menu fades in for 0.4 s through the game's turquoise.
    auto* fade = dynamic_cast<eng::TransitionFade*>(harness.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), SceneDirector::TRANSITION_DURATION);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B(87, 213, 201));
    EXPECT_EQ(fade->getInScene(), scene());
    EXPECT_NE(mainLayer(), nullptr);
    EXPECT_EQ(director()->getPrevSceneKey(), SceneDirector::INTRO_SCENE);

    // Not connected yet: the score of the first use waits in the archive.
    EXPECT_FALSE(MZGameService::getInstance()->getIsConnected());
    const auto archived = MZGameService::getInstance()->getArchivedScoreMap();
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived.begin()->first, AppData::LEADERBOARD_TOTAL_SCORE);
    EXPECT_EQ(archived.begin()->second, 0);

    // 5. The music starts half a second later, at 0.3 and looped.
    MZAudio* audio = MZAudio::getInstance();
    step(framesFor(0.45f));
    EXPECT_TRUE(audio->getIsExitBGM());
    step(framesFor(0.1f));
    ASSERT_TRUE(audio->getIsPlayedBGM());
    EXPECT_NEAR(eng::AudioEngine::getVolume(audio->getBGMAudioId()), 0.3f, 1e-4);
    EXPECT_TRUE(eng::AudioEngine::isLoop(audio->getBGMAudioId()));

    // 6. The game service connects by itself, a second after the platform side started; the score
    // archived at the first use goes out then.
    stepSeconds(desktop::LocalLeaderboard::CONNECT_DELAY);
    EXPECT_TRUE(MZGameService::getInstance()->getIsConnected());
    EXPECT_TRUE(MZGameService::getInstance()->getArchivedScoreMap().empty());
    EXPECT_EQ(desktop::LocalLeaderboard::getBestScore(AppData::LEADERBOARD_TOTAL_SCORE), 0);

    EXPECT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
}

// The intro's frames load the group's files one a frame, so that the hand-over to the main menu finds
// them all loaded and no single frame decodes the sheet and the sounds together.
TEST_F(StartSequenceTest, TheIntroLoadsTheSharedFilesOneAFrameBeforeTheHandOver) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());  // the content is found from here on
    uncacheCommonFiles();
    ASSERT_EQ(commonFilesLoaded(), 0);
    const int all = 2 + static_cast<int>(std::size(COMMON_SOUNDS));
    int loaded = commonFilesLoaded();
    int frames = 0;
    while (!director()->getIsStarted() && frames < 200) {
        const int before = loaded;
        const bool startsNow = (step(), director()->getIsStarted());
        ++frames;
        loaded = commonFilesLoaded();
        EXPECT_LE(loaded - before, startsNow ? 0 : 1) << "frame " << frames;
    }
    ASSERT_TRUE(director()->getIsStarted());
    EXPECT_EQ(loaded, all);
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("gameEffect_spikeA1_01.png"),
              nullptr);
}

// An intro cut short (a slow machine's long frames) leaves files unloaded: the start sequence loads them.
TEST_F(StartSequenceTest, TheStartSequenceLoadsWhatTheIntroDidNot) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    uncacheCommonFiles();
    step(3);
    ASSERT_LT(commonFilesLoaded(), 2 + static_cast<int>(std::size(COMMON_SOUNDS)));
    director()->startScene();
    EXPECT_EQ(commonFilesLoaded(), 2 + static_cast<int>(std::size(COMMON_SOUNDS)));
    // Nothing loads twice afterwards: the intro's loading has ended.
    uncacheCommonFiles();
    step(5);
    EXPECT_EQ(commonFilesLoaded(), 0);
}

TEST_F(StartSequenceTest, TheFormCodesDecodeUnderTheDefaultFormOnly) {
    // A record encoded under the live form does not read back under the default one: the form matters.
    runToMainMenu();
    AppData::getInstance()->getSettingData()->loseLife();
    AppData::getInstance()->saveSettingData();
    const std::string stored = eng::UserDefault::getInstance()->getStringForKey("ssd0");
    ASSERT_FALSE(stored.empty());

    MZEncoder::getInstance()->setForm(MZEncodeForm::create());
    SettingData* underDefault = SettingData::create();
    underDefault->setEncodeData(stored);
    EXPECT_TRUE(underDefault->getIsDataError());
}

TEST_F(StartSequenceTest, ARecordSavedInOneRunReadsBackInTheNext) {
    runToMainMenu();
    SettingData* setting = AppData::getInstance()->getSettingData();
    setting->loseLife();
    setting->loseLife();
    setting->setThunderboltCount(7);
    AppData::getInstance()->saveSettingData();
    AppData::getInstance()->getCurrentThemeData()->setEnableLevel(9);
    AppData::getInstance()->saveCurrentThemeData();

    // A new process: fresh singletons and the default form, the same store, ten seconds later.
    shelltest::resetGameSingletons();
    eng::setUptimeOverride(shelltest::START_SECOND + 10);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
    AppData* data = AppData::getInstance();
    ASSERT_NE(data->getSettingData(), nullptr);
    EXPECT_FALSE(data->getSettingData()->getIsDataError());
    EXPECT_EQ(data->getSettingData()->getLifeCount(), 3);
    EXPECT_EQ(data->getSettingData()->getThunderboltCount(), 7);
    ASSERT_NE(data->getCurrentThemeData(), nullptr);
    EXPECT_EQ(data->getCurrentThemeData()->getEnableLevel(), 9);
}

TEST_F(StartSequenceTest, ADamagedRecordIsReportedAndRebuiltOnTheWayToTheMainMenu) {
    eng::UserDefault::getInstance()->setStringForKey("ssd0", "THIS IS NOT A RECORD 42");
    eng::UserDefault::getInstance()->setStringForKey("ssd1", "NEITHER");
    runToMainMenu();

    ASSERT_EQ(platform->getAlerts().getShownAlerts().size(), 1u);
    const desktop::Alert& alert = platform->getAlerts().getShownAlerts()[0];
    EXPECT_EQ(alert.title, "Game data error!");
    EXPECT_EQ(alert.positive, "OK");
    // Answered headless with the positive button; the records are rebuilt with the defaults.
    AppData* data = AppData::getInstance();
    ASSERT_NE(data->getSettingData(), nullptr);
    EXPECT_FALSE(data->getSettingData()->getIsDataError());
    EXPECT_EQ(data->getSettingData()->getLifeCount(), 5);
    ASSERT_NE(data->getCurrentThemeData(), nullptr);
    EXPECT_EQ(data->getCurrentThemeData()->getEnableLevel(), 1);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("ssd1"), "");
}

TEST_F(StartSequenceTest, ReturningFromTheBackgroundDuringTheIntroLeavesTheRecordsAlone) {
    eng::UserDefault::getInstance()->setStringForKey("ssd0", "UNTOUCHED");
    launch();
    step(framesFor(0.3f));
    app->applicationDidEnterBackground();
    step(framesFor(1.0f));  // the loop is stopped: the intro waits
    EXPECT_EQ(sceneKey(), SceneDirector::INTRO_SCENE);
    app->applicationWillEnterForeground();
    step();
    EXPECT_FALSE(director()->getIsStarted());
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("ssd0"), "UNTOUCHED");
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("_inVer"), "");
    // The intro goes on where it was and hands over as usual.
    EXPECT_TRUE(stepUntilShown(SceneDirector::MAIN_SCENE));
}

}  // namespace
