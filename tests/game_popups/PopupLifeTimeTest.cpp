// The life timer popup: the lives and the countdown it shows, counting with the life tick and the clock,
// the tick sound, the narrower countdown for long minutes, the rewarded video offered with no life left
// and its reward path through the ads service's entry points, and the close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupLifeTime.h"
#include "PopupTestSupport.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"
#include "support/ParamName.h"

namespace {

using eng::Vec2;
using ptest::stage;

class PopupLifeTimeTest : public ptest::PopupTest {
protected:
    // Sets the lives and the seconds to the next life.
    void setLives(int lives, int delay) {
        settings()->setLifeCount(lives);
        settings()->setLifeDelaySecond(delay);
        // The countdown as the clock gives it, which the life tick follows: started 60 - delay s ago.
        settings()->setLifeLostSecond(now - (60 - delay));
    }
    MZAlignmentImageFont* timeFont(PopupLifeTime* popup) {
        auto fonts = ptest::findAll<MZAlignmentImageFont>(popup);
        EXPECT_EQ(fonts.size(), 1u);
        return fonts.empty() ? nullptr : fonts.front();
    }
    // The popup's sprite child whose centre stands `dy` points above the window centre.
    MZSprite* spriteAt(PopupLifeTime* popup, float dy) {
        for (eng::Node* child : popup->getChildren())
            if (auto* sprite = dynamic_cast<MZSprite*>(child);
                sprite && std::abs(ptest::worldCentre(sprite).y - (ptest::H / 2 + dy)) < 1)
                return sprite;
        return nullptr;
    }
    MZSprite* lifeText(PopupLifeTime* popup) { return spriteAt(popup, 25); }
    MZSprite* lifeState(PopupLifeTime* popup) { return spriteAt(popup, -3); }
    // The reward item (tagged with its kind), or null.
    eng::MenuItemSprite* rewardItem(PopupLifeTime* popup) {
        for (auto* item : ptest::findAll<eng::MenuItemSprite>(popup))
            if (item->getTag() == LifeRewardKind::Video5) return item;
        return nullptr;
    }
    eng::MenuItemSprite* closeItem(PopupLifeTime* popup) {
        for (auto* item : ptest::findAll<eng::MenuItemSprite>(popup))
            if (item->getTag() != LifeRewardKind::Video5) return item;
        return nullptr;
    }
    void expectState(PopupLifeTime* popup, const std::string& text, const std::string& textImage,
                     const std::string& stateImage) {
        EXPECT_EQ(timeFont(popup)->getTextOutput(), text);
        EXPECT_TRUE(ptest::shows(lifeText(popup), textImage)) << textImage;
        EXPECT_TRUE(ptest::shows(lifeState(popup), stateImage)) << stateImage;
    }
};

struct OpenCase {
    const char* name;
    int lives;
    int delay;
    const char* text;
    const char* textImage;
    const char* stateImage;
    bool ticks;
    bool offersReward;
};

class PopupLifeTimeOpenTest : public PopupLifeTimeTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PopupLifeTimeOpenTest, ShowsTheLivesAndTheCountdown) {
    const OpenCase& c = GetParam();
    setLives(c.lives, c.delay);
    PopupLifeTime* popup = PopupLifeTime::create();
    ASSERT_NE(popup, nullptr);
    expectState(popup, c.text, c.textImage, c.stateImage);
    EXPECT_TRUE(popup->getIsEnableBackgroundTouch());
    EXPECT_TRUE(ptest::shows(dynamic_cast<MZSprite*>(popup->getChildren().at(0)), "popup_bgA.png"));
    EXPECT_EQ(timeFont(popup)->getPosition(), Vec2(ptest::W / 2, ptest::H / 2 + 51));
    EXPECT_EQ(timeFont(popup)->getScale(), 1);

    const std::vector<ptest::Sound> opened = sounds.take();
    if (c.ticks) {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, "score_counting.mp3");
        EXPECT_FLOAT_EQ(opened[0].volume, 0.8f);
    } else {
        EXPECT_TRUE(opened.empty());
    }

    // The close button sits at the panel's top right; the reward item, when offered, pops in at 0.3 s.
    ASSERT_NE(closeItem(popup), nullptr);
    EXPECT_NEAR(ptest::worldCentre(closeItem(popup)).x, ptest::W / 2 + 82, 0.5f);
    EXPECT_NEAR(ptest::worldCentre(closeItem(popup)).y, ptest::H / 2 + 107, 0.5f);
    eng::MenuItemSprite* reward = rewardItem(popup);
    ASSERT_EQ(reward != nullptr, c.offersReward);
    director->showPopupTween(popup);
    if (!reward) return;
    EXPECT_FALSE(reward->isVisible());
    step(17);  // 0.28 s
    EXPECT_FALSE(reward->isVisible());
    step(3);  // 0.33 s
    EXPECT_TRUE(reward->isVisible());
    EXPECT_LT(reward->getScale(), 0.7f);
    step(20);
    EXPECT_FLOAT_EQ(reward->getScale(), 1);
    EXPECT_NEAR(ptest::worldCentre(reward).x, ptest::W / 2 - 80, 0.5f);
    EXPECT_NEAR(ptest::worldCentre(reward).y, ptest::H / 2 + 105, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Lives, PopupLifeTimeOpenTest,
                         ::testing::Values(OpenCase{"Full", 5, 0, "f", "popup_txtLife2.png",
                                                    "popup_lifeState5.png", false, false},
                                           OpenCase{"FourOneMinute", 4, 60, "01 : 00", "popup_txtLife1.png",
                                                    "popup_lifeState4.png", true, false},
                                           OpenCase{"Two45Seconds", 2, 45, "00 : 45", "popup_txtLife1.png",
                                                    "popup_lifeState2.png", true, false},
                                           OpenCase{"OneSevenSeconds", 1, 7, "00 : 07", "popup_txtLife1.png",
                                                    "popup_lifeState1.png", true, false},
                                           OpenCase{"None", 0, 30, "00 : 30", "popup_txtLife1.png",
                                                    "popup_lifeState0.png", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupLifeTimeTest, CountsDownWithTheLifeTickAndTicksEverySecond) {
    setLives(2, 3);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"score_counting.mp3"});
    host->journal.clear();

    // The fixture's life tick comes at frames 60, 120, 180; each check is half a second after one.
    step(59);
    EXPECT_EQ(timeFont(popup)->getTextOutput(), "00 : 02");
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"score_counting.mp3"});
    step(60);
    EXPECT_EQ(timeFont(popup)->getTextOutput(), "00 : 01");
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"score_counting.mp3"});
    step(60);
    // The countdown ran out: a life came back and the next countdown started on the clock.
    EXPECT_EQ(settings()->getLifeCount(), 3);
    EXPECT_EQ(settings()->getLifeLostSecond(), now);
    expectState(popup, "01 : 00", "popup_txtLife1.png", "popup_lifeState3.png");
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"score_counting.mp3"});
    EXPECT_EQ(host->journal, (std::vector<std::string>{"live", "live", "live"}))
        << "the life tick asks only for the life display";
}

TEST_F(PopupLifeTimeTest, TheLastLifeShowsTheFullStateAndStopsTheTicks) {
    setLives(4, 2);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    sounds.clear();
    step(100);  // the ticks at 1 s and 2 s
    EXPECT_EQ(settings()->getLifeCount(), 5);
    expectState(popup, "f", "popup_txtLife2.png", "popup_lifeState5.png");
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"score_counting.mp3"}) << "the tick at 1 s only";
    step(120);
    EXPECT_TRUE(sounds.takeNames().empty());
    EXPECT_EQ(storedSettings()->getLifeCount(), 5) << "full lives are stored";
}

TEST_F(PopupLifeTimeTest, TimeAwayIsCaughtUpOnTheClock) {
    SettingData* s = settings();
    for (int i = 0; i < 4; ++i) s->loseLife();  // the countdown starts with the first life lost
    ASSERT_EQ(s->getLifeCount(), 1);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    expectState(popup, "01 : 00", "popup_txtLife1.png", "popup_lifeState1.png");

    // 150 s later (say the program was in the background), the lives are caught up and the scene is
    // asked to refresh, as on the return from the background.
    now += 150;
    eng::setUptimeOverride(now);
    s->resetLifeData();
    scene()->updateProduct();
    expectState(popup, "00 : 30", "popup_txtLife1.png", "popup_lifeState3.png");
    EXPECT_EQ(s->getLifeLostSecond(), now - 30);
}

TEST_F(PopupLifeTimeTest, ARefreshDuringTheProcessingOverlayRedrawsWithoutTheTick) {
    setLives(2, 40);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    director->showProcessing();
    step();
    ASSERT_EQ(popups().size(), 2u) << "the overlay is over the popup";
    sounds.clear();

    setLives(2, 12);
    popup->updateLiveSkin();
    EXPECT_EQ(timeFont(popup)->getTextOutput(), "00 : 12");
    EXPECT_TRUE(sounds.takeNames().empty());

    director->hideProcessing();
    step(31);  // the processing flag is cleared 0.5 s after the overlay goes
    ASSERT_FALSE(director->getIsProcessing());
    popup->updateLiveSkin();
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"score_counting.mp3"});
}

struct ScaleCase {
    int delay;
    const char* text;
    double scale;
};

class PopupLifeTimeScaleTest : public PopupLifeTimeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PopupLifeTimeScaleTest, LongMinutesNarrowTheCountdown) {
    const ScaleCase& c = GetParam();
    setLives(3, 59);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    setLives(3, c.delay);
    popup->updateLiveSkin();
    EXPECT_EQ(timeFont(popup)->getTextOutput(), c.text);
    EXPECT_FLOAT_EQ(timeFont(popup)->getScale(), static_cast<float>(c.scale));
    // And back to two digits.
    setLives(3, 59);
    popup->updateLiveSkin();
    EXPECT_EQ(timeFont(popup)->getScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Minutes, PopupLifeTimeScaleTest,
                         ::testing::Values(ScaleCase{3599, "59 : 59", 1.0}, ScaleCase{6000, "100 : 00", 0.93},
                                           ScaleCase{59999, "999 : 59", 0.93},
                                           ScaleCase{60000, "1000 : 00", 0.86}),
                         wtest::namedBy([](const ScaleCase& c) { return std::string(c.text); }));

TEST_F(PopupLifeTimeTest, TheRewardedVideoFillsTheLivesThroughTheAdsEntryPoints) {
    setLives(0, 50);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    step(10);
    eng::MenuItemSprite* reward = rewardItem(popup);
    ASSERT_NE(reward, nullptr);
    eng::RefPtr<eng::MenuItemSprite> keepReward(reward);
    auto* rewardMenu = dynamic_cast<MZAlignmentWriggleMenu*>(reward->getParent());
    ASSERT_NE(rewardMenu, nullptr);
    sounds.clear();

    tap(ptest::worldCentre(reward));
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"menu_touch.mp3"});
    ASSERT_EQ(platform.callsOf("show").size(), 1u) << "a rewarded video is asked for";
    EXPECT_EQ(reward->getParent(), rewardMenu) << "the item stays until the next item refresh";

    // The platform side works on the video: the overlay comes at once and goes 0.3 s after the end.
    Java_mezarinJavaLibs_data_MZJAdsUnity_startProcess(nullptr, nullptr);
    step();
    EXPECT_TRUE(director->getIsProcessing());
    EXPECT_EQ(popups().size(), 2u);
    stepSeconds(2);
    Java_mezarinJavaLibs_data_MZJAdsUnity_stopProcess(nullptr, nullptr);
    step(19);
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups().at(0), popup);
    EXPECT_EQ(settings()->getLifeCount(), 0);

    // The reward arrives 0.31 s after the platform's report.
    Java_mezarinJavaLibs_data_MZJAdsUnity_rewardCallback(nullptr, nullptr);
    step(18);
    EXPECT_EQ(settings()->getLifeCount(), 0);
    step(2);
    SettingData* s = settings();
    EXPECT_EQ(s->getLifeCount(), 5);
    EXPECT_EQ(s->getLifeDelaySecond(), 0);
    EXPECT_EQ(s->getAdCount(), 1);
    EXPECT_EQ(s->getRewardAdsSecond(), now);
    EXPECT_EQ(storedSettings()->getLifeCount(), 5);
    EXPECT_EQ(storedSettings()->getAdCount(), 1);
    expectState(popup, "f", "popup_txtLife2.png", "popup_lifeState5.png");
    ASSERT_GE(host->journal.size(), 2u);
    EXPECT_EQ(host->journal.back(), "live");
    EXPECT_EQ(host->journal.at(host->journal.size() - 2), "product") << "the whole scene was refreshed";

    // The item refresh took the item away: its menu takes no touch, and it shrinks out in 0.2 s.
    EXPECT_TRUE(rewardMenu->getDirectDisabled());
    EXPECT_EQ(rewardItem(popup), reward) << "still shrinking";
    step(15);
    EXPECT_EQ(reward->getParent(), nullptr);
    EXPECT_EQ(rewardItem(popup), nullptr);
    EXPECT_FLOAT_EQ(reward->getScale(), 0.5f);
    EXPECT_FALSE(reward->isVisible());

    // The popup still works: its close button closes it.
    step(30);  // the processing flag clears
    tap(ptest::worldCentre(closeItem(popup)));
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
}

TEST_F(PopupLifeTimeTest, AVideoWithoutRewardLeavesTheLivesAndTheItemGoesAtTheNextRefresh) {
    setLives(0, 50);
    PopupLifeTime* popup = show(PopupLifeTime::create());
    step(10);
    eng::MenuItemSprite* reward = rewardItem(popup);
    ASSERT_NE(reward, nullptr);
    tap(ptest::worldCentre(reward));
    ASSERT_EQ(platform.callsOf("show").size(), 1u);

    // No reward report comes; the next item refresh (the return from the background, say) takes the
    // item away all the same, and the countdown goes on.
    scene()->updateProduct();
    step(15);
    EXPECT_EQ(rewardItem(popup), nullptr);
    EXPECT_EQ(settings()->getLifeCount(), 0);
    step(40);  // past the tick at 1 s
    EXPECT_EQ(timeFont(popup)->getTextOutput(), "00 : 49");
    scene()->updateProduct();  // nothing left to take away
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(PopupLifeTimeTest, TheRewardItemDependsOnlyOnTheLivesAtCreation) {
    setLives(1, 20);
    PopupLifeTime* withLife = PopupLifeTime::create();
    setLives(0, 20);
    withLife->updateLiveSkin();
    EXPECT_EQ(rewardItem(withLife), nullptr);
    EXPECT_TRUE(ptest::shows(lifeState(withLife), "popup_lifeState0.png"));

    PopupLifeTime* without = PopupLifeTime::create();
    ASSERT_NE(rewardItem(without), nullptr);
    setLives(3, 20);
    without->updateLiveSkin();
    without->updateProduct();
    EXPECT_NE(rewardItem(without), nullptr) << "nothing was pressed";
}

TEST_F(PopupLifeTimeTest, TheCloseButtonClosesIt) {
    PopupLifeTime* popup = show(PopupLifeTime::create());
    sounds.clear();
    tap(ptest::worldCentre(closeItem(popup)));
    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{"menu_touch.mp3"});
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(host->isPaused());
}

}  // namespace
