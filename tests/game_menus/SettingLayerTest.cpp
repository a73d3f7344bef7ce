// The settings scene through the game's scene director: the grid, sound and music toggles stored in the
// settings record, the progress restore from the leaderboard score, the leaderboard, the rating and social
// links through the URL opener (pointed at a fake opener program), the tutorial and the way back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "SettingLayer.h"
#include "engine/event/KeyCode.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/Texture.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "mezarinCppLibs/display/MZSprite.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using menutest::findAll;
using menutest::H;
using menutest::MenuTest;
using menutest::stage;
using menutest::W;
using menutest::worldCentre;

// Drives the settings scene as a player would: a test opens it through the scene director, taps a
// button at its centre in world coordinates and steps frames until the result has settled. Results
// are read from the live records, from fresh copies decoded out of the key-value store, and from
// the logs of sounds, platform calls and opened links. Opening the scene through the helper
// empties the sound and platform logs, so what is read there comes from the test's own taps. The
// platform's answers are fed in by calling the Java callbacks directly, after the press that asks
// for them.
const std::vector<std::string> TOUCH = {"menu_touch.mp3"};
const std::vector<std::string> NONE = {};

// Whether two sprites show the same pixels.
bool samePicture(eng::Sprite* a, eng::Sprite* b) {
    // A missing sprite or texture counts as different, so an image that failed to load cannot pass
    // as a match, even against another missing one.
    if (!a || !b || !a->getTexture() || !b->getTexture()) return false;
    const eng::Image& x = a->getTexture()->getImage();
    const eng::Image& y = b->getTexture()->getImage();
    // The sizes are compared first because memcmp takes its byte count from x alone and reads that
    // many bytes from both buffers.
    return x.getWidth() == y.getWidth() && x.getHeight() == y.getHeight() &&
           std::memcmp(x.getData(), y.getData(), x.getDataSize()) == 0;
}

class SettingLayerTest : public MenuTest {
protected:
    // EXPECT is used instead of ASSERT because a gtest ASSERT needs a function returning void. The
    // logs are emptied last, which drops whatever the scene change itself played or called.
    SettingLayer* openSettings() {
        open(SceneDirector::SETTING_SCENE);
        SettingLayer* layer = mainLayer<SettingLayer>();
        EXPECT_NE(layer, nullptr);
        sounds.clear();
        platform.calls.clear();
        return layer;
    }
    static MZAlignmentWriggleMenu* backMenu(SettingLayer* layer) {
        // The two wriggle menus are told apart by the order in which the search finds them: the
        // back button's menu first, then the grid. Another menu of this type placed ahead of them
        // in the layer would shift both helpers.
        return findAll<MZAlignmentWriggleMenu>(layer).at(0);
    }
    static MZAlignmentWriggleMenu* grid(SettingLayer* layer) {
        return findAll<MZAlignmentWriggleMenu>(layer).at(1);
    }
    static eng::Node* button(SettingLayer* layer, int tag) { return grid(layer)->getChildByTag(tag); }
    // Taps a grid button and waits out the grid's touch lock.
    void press(SettingLayer* layer, int tag) {
        // The ASSERT below leaves only this helper, not the test that called it. The wait of 0.25
        // s is longer than the grid's touch delay of 0.2 s, so a following press is not refused.
        eng::Node* item = button(layer, tag);
        ASSERT_NE(item, nullptr) << tag;
        tap(worldCentre(item));
        stepSeconds(0.25f);
    }
    // The settings and theme records in the store, as the next start would read them.
    eng::RefPtr<SettingData> storedSettings() {
        // The string is decoded into a new record, so the comparison sees what was really saved
        // and not the values held in memory. A toggle that changed the live record without saving
        // it would show up here.
        eng::RefPtr<SettingData> record(SettingData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd0"));
        return record;
    }
    eng::RefPtr<ThemeData> storedTheme() {
        eng::RefPtr<ThemeData> record(ThemeData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd1"));
        return record;
    }
    // The platform's answer to the open alert: -1 the positive button, -2 the negative one.
    void answerAlert(int32_t button) {
        // The callback is called without a Java environment or object, in place of the platform's
        // own call. The frames stepped afterwards let the scene act on the answer before the
        // caller checks anything.
        Java_mezarinJavaLibs_utils_MZJSystemUtils_showAlertNativeCallback(nullptr, nullptr, button);
        stepSeconds(0.1f);
    }
    // A fake opener program: it writes every link it gets as a line of `log` and fails (exit status 3)
    // for links of the social app's scheme when `appFails` is set.
    std::string fakeOpener(bool appFails) {
        // Also sets openerLog, so it has to run before openedLinks or the removal of the log. Both
        // kinds of script append to the same log, and the exit status is how an opener tells the
        // game that a link could not be opened.
        const std::string path = dir + (appFails ? "opener-app-fails.sh" : "opener.sh");
        openerLog = dir + "opened.txt";
        std::ofstream(path) << "#!/bin/sh\n"
                            << "printf '%s\\n' \"$1\" >> '" << openerLog << "'\n"
                            << "case \"$1\" in fb:*) exit " << (appFails ? 3 : 0) << ";; esac\n"
                            << "exit 0\n";
        // A file written through a stream has no execute permission, and without it the script
        // could not be started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    std::vector<std::string> openedLinks() const {
        // When no link was opened the log does not exist; the stream then fails at once and the
        // list comes back empty, so no special case is needed.
        std::vector<std::string> out;
        std::ifstream in(openerLog);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string openerLog;
};

TEST_F(SettingLayerTest, TheGridHoldsSevenButtonsFourAcrossCentredOnTheWindow) {
    SettingLayer* layer = openSettings();
    EXPECT_EQ(layer->getGameServiceName(), "Google Play Game");
    EXPECT_TRUE(layer->getIsEnabledBackScene());
    MZAlignmentWriggleMenu* buttons = grid(layer);
    ASSERT_EQ(buttons->getChildrenCount(), 7u);
    EXPECT_FLOAT_EQ(buttons->getTouchDelay(), 0.2f);
    const std::vector<std::string> names = {"btnSoundOn", "btnMusicOn", "btnSync",     "btnRanking",
                                            "btnRate",    "btnFB",      "btnPlayGuide"};
    // Places are measured from the first button, which leaves the check independent of where the
    // grid itself stands; that is checked further down.
    const Rect first = buttons->getChildren().at(0)->getBoundingBox();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        eng::Node* item = buttons->getChildren().at(static_cast<std::size_t>(i));
        EXPECT_EQ(item->getTag(), i + 1) << "each tag is the button's place";
        const Rect box = item->getBoundingBox();
        // The integer division gives the row and the remainder the column. Button 4, for example,
        // has column 0 and row 1, so it stands 0 points across and 66 points below the first,
        // since y grows upwards.
        EXPECT_NEAR(box.getMinX() - first.getMinX(), (i % 4) * 66, 1e-3);
        EXPECT_NEAR(box.getMinY() - first.getMinY(), -(i / 4) * 66, 1e-3);
        // Each image carries a transparent touch margin of 10 x 10 points.
        MZSprite* normal = layer->getNormalSkin(names[i]);
        MZSprite* pressed = layer->getSelectedSkin(names[i]);
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(pressed, nullptr);
        // Loaded without a margin to give the image's own size, against which the button's 10
        // extra points in each direction are measured.
        eng::RefPtr<MZSprite> plain(MZSprite::create("common_" + names[i] + ".png"));
        ASSERT_NE(plain.get(), nullptr);
        EXPECT_EQ(normal->getContentSize(),
                  Size(plain->getContentSize().width + 10, plain->getContentSize().height + 10));
        EXPECT_EQ(normal->getTextureMarginVar(), Size(10, 10));
        EXPECT_EQ(pressed->getTextureMarginVar(), Size(10, 10));
    }
    // The children's rectangle is in the grid's own coordinates and has to go through its world
    // transform before it can be compared with the middle of the window.
    const Rect all = buttons->getNodeToWorldTransform().apply(buttons->getChildrenBoundingRect());
    EXPECT_NEAR(all.getMidX(), W / 2, 1e-3) << "the grid is centred on the window";
    EXPECT_NEAR(all.getMidY(), H / 2, 1e-3);

    MZAlignmentWriggleMenu* back = backMenu(layer);
    ASSERT_EQ(back->getChildrenCount(), 1u);
    const Rect backBox = back->getNodeToWorldTransform().apply(back->getChildren().at(0)->getBoundingBox());
    EXPECT_NEAR(backBox.getMinX(), 2, 1e-3) << "the back button sits in the lower-left corner";
    EXPECT_NEAR(backBox.getMinY(), 2, 1e-3);
}

TEST_F(SettingLayerTest, SoundAndMusicToggleTheirMuteStoredAndShown) {
    struct Case {
        int tag;
        const char* button;
        const char* on;
        const char* off;
    };
    const std::vector<Case> cases = {
        {SettingLayer::TagSound, "btnSoundOn", "common_btnSoundOn", "common_btnSoundOff"},
        {SettingLayer::TagMusic, "btnMusicOn", "common_btnMusicOn", "common_btnMusicOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SettingLayer* layer = openSettings();
        // Takes the record as an argument so that the same question can be put to the live record
        // and to the copy read back from the store.
        auto isMuted = [&](SettingData* record) {
            return c.tag == SettingLayer::TagSound ? record->getIsMuteSound() : record->getIsMuteMusic();
        };
        auto audioMuted = [&] {
            return c.tag == SettingLayer::TagSound ? MZAudio::getInstance()->getIsMuteFX()
                                                   : MZAudio::getInstance()->getIsMuteBGM();
        };
        // Both states of the button are compared, the normal picture and the pressed one with
        // "_over" in its name, so a toggle that swapped just one of them fails. The reference
        // sprites get the same 10 x 10 margin as the buttons.
        auto shows = [&](const char* base) {
            eng::RefPtr<MZSprite> normal(
                MZSprite::create(std::string(base) + ".png", Size(10, 10), Vec2(0, 0)));
            eng::RefPtr<MZSprite> pressed(
                MZSprite::create(std::string(base) + "_over.png", Size(10, 10), Vec2(0, 0)));
            return samePicture(layer->getNormalSkin(c.button), normal.get()) &&
                   samePicture(layer->getSelectedSkin(c.button), pressed.get());
        };
        EXPECT_TRUE(shows(c.on));
        // Kept from before the first toggle: swapping in the other picture must not lose the touch
        // margin, or the button would shrink.
        const Size laidOut = layer->getNormalSkin(c.button)->getContentSize();

        press(layer, c.tag);
        EXPECT_TRUE(isMuted(settings()));
        EXPECT_TRUE(isMuted(storedSettings().get())) << "saved at once";
        EXPECT_TRUE(audioMuted());
        EXPECT_TRUE(shows(c.off));
        EXPECT_FALSE(shows(c.on));
        EXPECT_EQ(layer->getNormalSkin(c.button)->getContentSize(), laidOut) << "the margin stays";

        press(layer, c.tag);
        EXPECT_FALSE(isMuted(settings()));
        EXPECT_FALSE(isMuted(storedSettings().get()));
        EXPECT_FALSE(audioMuted());
        EXPECT_TRUE(shows(c.on));

        // A new visit shows the stored state.
        press(layer, c.tag);
        SettingLayer* again = openSettings();
        // The helper above still looks at the layer of the previous visit, so the picture is
        // compared here directly on the new layer.
        EXPECT_TRUE(samePicture(
            again->getNormalSkin(c.button),
            eng::RefPtr<MZSprite>(MZSprite::create(std::string(c.off) + ".png", Size(10, 10), Vec2(0, 0)))
                .get()));
        // Unmutes again, because the next case starts by expecting the "on" picture.
        press(again, c.tag);
    }
}

TEST_F(SettingLayerTest, TheTouchSoundIsAskedForBeforeTheSoundButtonChangesTheMute) {
    SettingLayer* layer = openSettings();
    // The order shows in which press is heard. Muting asks for the sound while the effects are
    // still on, and unmuting asks while they are still off. With the mute changed first, the first
    // press would be silent and the second one heard.
    press(layer, SettingLayer::TagSound);
    EXPECT_EQ(sounds.takeNames(), TOUCH) << "muting is still heard";
    press(layer, SettingLayer::TagSound);
    EXPECT_EQ(sounds.takeNames(), NONE) << "unmuting is not";
    press(layer, SettingLayer::TagMusic);
    EXPECT_EQ(sounds.takeNames(), TOUCH);
    press(layer, SettingLayer::TagMusic);
    EXPECT_EQ(sounds.takeNames(), TOUCH) << "the music button always sounds";
}

TEST_F(SettingLayerTest, TheGridTakesNoSecondPressWithinAFifthOfASecond) {
    SettingLayer* layer = openSettings();
    const Vec2 music = worldCentre(button(layer, SettingLayer::TagMusic));
    tap(music);
    EXPECT_TRUE(settings()->getIsMuteMusic());
    tap(music, 2);
    EXPECT_TRUE(settings()->getIsMuteMusic()) << "refused: 2 frames after the first press";
    // Together with the frames used by the taps this comes to about 0.18 s, still inside the lock
    // of 0.2 s. The last tap comes roughly 0.05 s later and is taken, so a refused press does not
    // start the lock anew.
    stepSeconds(0.15f);
    tap(music, 3);
    EXPECT_TRUE(settings()->getIsMuteMusic()) << "refused: 0.18 s after";
    stepSeconds(0.05f);
    tap(music, 4);
    EXPECT_FALSE(settings()->getIsMuteMusic()) << "taken after 0.2 s";
}

TEST_F(SettingLayerTest, RestoringRebuildsTheProgressFromAHigherLeaderboardScore) {
    struct Case {
        int32_t stored;  // the theme's last score
        int32_t loaded;  // the leaderboard's answer
        int32_t enabled;
        int32_t retries;
        int32_t lastScore;
        int32_t current;
        bool buySound;
        // Rows that leave these two out start from level 9 with 4 retries, so an expected pair of
        // 9 and 4 means that the restore left the progress alone.
        int32_t storedEnabled = 9;  // the theme's enabled level and retries before the restore
        int32_t storedRetries = 4;
    };
    // A score is 1000 points for each level won, less the retries. For 9963 the next full thousand
    // is 10000: 10 levels won, level 11 enabled and 10000 - 9963 = 37 retries. An exact 10000 is
    // also 10 wins, with no retries, and must not count as 11. The rebuilt progress is taken if
    // the score beats the stored one and the enabled level does not fall.
    const std::vector<Case> cases = {
        {0, 9963, 11, 37, 9963, 11, true},
        {0, 10000, 11, 0, 10000, 11, true},
        {0, 1, 2, 999, 1, 2, true, 1},
        {0, 75000, 76, 0, 75000, 76, true},
        {7100, 7400, 9, 600, 7400, 9, true},  // the same enabled level, with fewer retries
        // The leaderboard keeps the best score: after 1500 retries the win of level 10 sent 8500 where the
        // win of level 9 had sent 9000. Restoring 9000 would take level 11 back.
        {8500, 9000, 11, 1500, 8500, 6, true, 11, 1500},
        {0, 1, 9, 4, 0, 6, true},  // a score of level 2 takes nothing back from level 9
        {8000, 9963, 11, 37, 9963, 11, true},
        {9963, 9963, 9, 4, 9963, 6, true},    // not above the stored score: only the sound
        {12000, 9963, 9, 4, 12000, 6, true},  // below it: likewise
        {0, 0, 9, 4, 0, 6, false},            // nothing at all
        {0, -7, 9, 4, 0, 6, false},
        {0, 75001, 9, 4, 0, 6, false},  // beyond what the game can send
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " loaded " + std::to_string(c.loaded));
        theme()->setEnableLevel(c.storedEnabled);
        theme()->setRetryCount(c.storedRetries);
        theme()->setLastScore(c.stored);
        // Saved before the scene opens, so the store holds this row's values and not those left by
        // the row before.
        data()->saveAllThemeData();
        // No row restores to level 6, so a current level of 6 at the end shows that the selection
        // was not moved.
        data()->setCurrentLevel(6);
        SettingLayer* layer = openSettings();

        press(layer, SettingLayer::TagSync);
        const auto alerts = callsOf("showAlertWithNativeCallback");
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0],
                  (std::vector<std::string>{"Restore game progress",
                                            "Do you want to restore your progress to the Google Play "
                                            "Game's ranking?",
                                            "No", "Yes", ""}));
        EXPECT_FALSE(director->getIsProcessing()) << "nothing before the answer";
        EXPECT_TRUE(callsOf("loadScore").empty());

        answerAlert(-1);
        EXPECT_TRUE(director->getIsProcessing()) << "the busy overlay waits for the score";
        EXPECT_EQ(popups().size(), 1u);
        EXPECT_EQ(callsOf("loadScore"),
                  (std::vector<std::vector<std::string>>{{AppData::LEADERBOARD_TOTAL_SCORE}}));
        stepSeconds(2.0f);
        EXPECT_TRUE(director->getIsProcessing()) << "the wait has no time limit";
        // Drops the touch sound of the press, leaving the list for what the score's arrival plays.
        sounds.clear();

        Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, c.loaded);
        stepSeconds(0.35f);
        // The sound goes with a score in the range 1 to 75000, even when the progress stays as it
        // was; 0, -7 and 75001 stay silent.
        EXPECT_EQ(sounds.takeNames(), c.buySound ? std::vector<std::string>{"item_buy.mp3"} : NONE);
        EXPECT_EQ(theme()->getEnableLevel(), c.enabled);
        EXPECT_EQ(theme()->getRetryCount(), c.retries);
        EXPECT_EQ(theme()->getLastScore(), c.lastScore);
        EXPECT_EQ(data()->getCurrentLevel(), c.current);
        // Read back separately because the rows without a change must leave the stored record
        // whole too, not just the live one.
        eng::RefPtr<ThemeData> stored = storedTheme();
        EXPECT_EQ(stored->getEnableLevel(), c.enabled) << "the restored record is saved";
        EXPECT_EQ(stored->getRetryCount(), c.retries);
        EXPECT_EQ(stored->getLastScore(), c.lastScore);
        EXPECT_FALSE(stored->getIsDataError());

        stepSeconds(0.1f);
        EXPECT_TRUE(popups().empty()) << "the overlay goes 0.1 s after the score";
        stepSeconds(0.6f);
        EXPECT_FALSE(director->getIsProcessing());
        EXPECT_TRUE(callsOf("showAlertWithNativeCallback").size() == 1u) << "no second alert";
    }
}

TEST_F(SettingLayerTest, ARestoreWithoutConnectionEndsWithAnAlert) {
    theme()->setEnableLevel(9);
    SettingLayer* layer = openSettings();
    press(layer, SettingLayer::TagSync);
    answerAlert(-1);
    sounds.clear();
    // The value -1 stands apart from the other negative scores: it brings up the connection alert,
    // while -7 in the restore cases ends without one.
    Java_mezarinJavaLibs_data_MZJGameServiceGoogle_loadScoreCallback(nullptr, nullptr, -1);
    stepSeconds(0.35f);
    const auto alerts = callsOf("showAlertWithNativeCallback");
    // Two are expected because the question asked before the restore is still in the log; the
    // connection alert is the second.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], (std::vector<std::string>{"Cannot connect to Google Play Game", "", "", "OK", ""}));
    EXPECT_EQ(sounds.takeNames(), NONE);
    EXPECT_EQ(theme()->getEnableLevel(), 9);
    stepSeconds(0.8f);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(director->getIsProcessing());
}

TEST_F(SettingLayerTest, AnsweringNoToTheRestoreDoesNothing) {
    SettingLayer* layer = openSettings();
    for (int32_t answer : {-2, 5}) {  // the negative button, another button
        // The scene is opened once for both answers, so the log is emptied here to keep the rounds
        // apart.
        platform.calls.clear();
        press(layer, SettingLayer::TagSync);
        answerAlert(answer);
        stepSeconds(1.0f);
        EXPECT_FALSE(director->getIsProcessing());
        EXPECT_TRUE(popups().empty());
        EXPECT_TRUE(callsOf("loadScore").empty());
    }
}

TEST_F(SettingLayerTest, TheRankingButtonShowsTheLeaderboard) {
    SettingLayer* layer = openSettings();
    press(layer, SettingLayer::TagRanking);
    EXPECT_EQ(callsOf("showLeaderboard").size(), 1u);
    EXPECT_EQ(sounds.takeNames(), TOUCH);
}

TEST_F(SettingLayerTest, LinksOpenThroughTheUrlOpener) {
    // A social link goes to the app first, and the web address follows only when the opener
    // reports failure. With an opener that succeeds, the log must therefore hold the app link
    // alone.
    struct Case {
        int tag;
        bool appFails;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {SettingLayer::TagRate, false, {AppData::STORE_APP_URL}},
        {SettingLayer::TagSocial, false, {SettingLayer::SOCIAL_APP_URL}},
        {SettingLayer::TagSocial, true, {SettingLayer::SOCIAL_APP_URL, SettingLayer::SOCIAL_WEB_URL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + (c.appFails ? " app link fails" : ""));
        eng::setUrlOpenerProgram(fakeOpener(c.appFails));
        // The script appends, so links of the case before would otherwise still be in the log.
        // Removing a file that does not exist is no error, which covers the first case.
        std::filesystem::remove(openerLog);
        SettingLayer* layer = openSettings();
        press(layer, c.tag);
        EXPECT_EQ(openedLinks(), c.opened);
        EXPECT_EQ(sounds.takeNames(), TOUCH);
        EXPECT_EQ(sceneKey(), SceneDirector::SETTING_SCENE);
    }
}

TEST_F(SettingLayerTest, TheTutorialReturnsToTheLevelSelectedInTheStrip) {
    for (int lives : {3, 0}) {  // the tutorial needs no life
        SCOPED_TRACE(lives);
        theme()->setEnableLevel(20);
        data()->setCurrentLevel(20);
        settings()->setLifeCount(lives);
        // The round before leaves the tutorial mode on; without this reset the check below could
        // pass without the button doing anything.
        data()->setIsPlayGuideMode(false);
        open(SceneDirector::LEVEL_SCENE);
        LevelLayer* strip = mainLayer<LevelLayer>();
        ASSERT_NE(strip, nullptr);
        // The strip moves to level 9 while the current level was set to 20, so a remembered 9 can
        // only have come from the strip's selection.
        strip->slideByLevel(9);
        tap(worldCentre(findAll<MZAlignmentWriggleMenu>(strip).at(0)->getChildren().at(0)));
        // The settings layer is looked up once the fade has run its frames, and the strip belongs
        // to the scene that was left, so it is not used past this point.
        step(menutest::FADE_FRAMES);
        SettingLayer* layer = mainLayer<SettingLayer>();
        ASSERT_NE(layer, nullptr);
        press(layer, SettingLayer::TagPlayGuide);
        EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
        EXPECT_TRUE(data()->getIsPlayGuideMode());
        EXPECT_EQ(data()->getTempLevel(), 9);
        EXPECT_EQ(data()->getCurrentLevel(), 0);
    }
}

TEST_F(SettingLayerTest, BackButtonAndBackKeyReturnToTheLevelSelection) {
    data()->setCurrentLevel(7);
    SettingLayer* layer = openSettings();
    tap(worldCentre(backMenu(layer)->getChildren().at(0)));
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
    EXPECT_EQ(sounds.takeCount(), 1) << "the touch sound (the strip is built in the same frame)";
    step(menutest::FADE_FRAMES);
    ASSERT_NE(mainLayer<LevelLayer>(), nullptr);
    EXPECT_EQ(mainLayer<LevelLayer>()->getSelectedLevel(), 7) << "with the level it was opened from";

    // The first half ended in the level selection, so the settings have to be opened again before
    // the back key can be tried.
    openSettings();
    stage().keyReleased(eng::KeyCode::KEY_ESCAPE);
    step();
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
}

}  // namespace
