// The life display: the heart, the count and the countdown written from the settings record on each
// life refresh (and only then), the full glyph at 5 lives, the display without its countdown, the
// opacity given to all its parts, and the tap that opens the life timer popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupLifeTime.h"
#include "PopupTestSupport.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/display/MZAlignmentMenu.h"

namespace {

using eng::Vec2;
using ptest::H;

class LifeUILayerTest : public ptest::PopupTest {
protected:
    // The display's parts in the order it builds them: heart, count, countdown (while it has one).
    MZSprite* heart(LifeUILayer* ui) { return dynamic_cast<MZSprite*>(ui->getChildren().at(0)); }
    MZAlignmentImageFont* countFont(LifeUILayer* ui) { return fonts(ui).at(0); }
    MZAlignmentImageFont* timeFont(LifeUILayer* ui) {
        auto all = fonts(ui);
        return all.size() > 1 ? all.at(1) : nullptr;
    }
    std::vector<MZAlignmentImageFont*> fonts(LifeUILayer* ui) {
        std::vector<MZAlignmentImageFont*> out;
        for (eng::Node* child : ui->getChildren())
            if (auto* font = dynamic_cast<MZAlignmentImageFont*>(child)) out.push_back(font);
        return out;
    }
    eng::MenuItemSprite* tapItem(LifeUILayer* ui) {
        auto items = ptest::findAll<eng::MenuItemSprite>(ui);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : items.front();
    }
    void setLives(int lives, int delay) {
        settings()->setLifeCount(lives);
        settings()->setLifeDelaySecond(delay);
        // The countdown as the clock gives it, which the life tick follows: started 60 - delay s ago.
        settings()->setLifeLostSecond(now - (60 - delay));
    }
};

TEST_F(LifeUILayerTest, IsBuiltInTheTopLeftCorner) {
    LifeUILayer* ui = LifeUILayer::create();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->getChildrenCount(), 4u);
    EXPECT_TRUE(ptest::shows(heart(ui), "common_topLife.png"));
    EXPECT_EQ(heart(ui)->getPosition(), Vec2(17, H - 16));
    EXPECT_EQ(heart(ui)->getLocalZOrder(), -10);
    EXPECT_EQ(countFont(ui)->getPosition(), Vec2(17, H - 15));
    EXPECT_EQ(countFont(ui)->getTextOutput(), "5") << "it draws itself once when it is built";
    ASSERT_NE(timeFont(ui), nullptr);
    EXPECT_EQ(timeFont(ui)->getPosition(), Vec2(31, H - 15));
    EXPECT_EQ(timeFont(ui)->getFontSpacing(), 0.5f);
    EXPECT_EQ(ui->getChildOpacity(), 0) << "until the first setChildOpacity";

    // The count is centred on its point; the countdown starts at its point and grows to the right.
    const eng::Rect count = countFont(ui)->getBoundingRect();
    EXPECT_NEAR(count.getMidX(), 17, 0.5f);
    EXPECT_NEAR(count.getMidY(), H - 15, 0.5f);
    setLives(3, 60);
    ui->updateLiveSkin();
    const eng::Rect time = timeFont(ui)->getBoundingRect();
    EXPECT_FLOAT_EQ(time.getMinX(), 31);
    EXPECT_NEAR(time.getMidY(), H - 15, 0.01f);

    // The tap area: an invisible 80 x 42 point item hung from the window's top-left corner.
    host->addChild(ui);
    eng::MenuItemSprite* item = tapItem(ui);
    ASSERT_NE(item, nullptr);
    const eng::Rect area = ptest::worldBox(item);
    EXPECT_EQ(area.size, eng::Size(80, 42));
    EXPECT_EQ(area.origin, Vec2(-1, H + 1 - 42));
    EXPECT_EQ(dynamic_cast<MZAlignmentMenu*>(item->getParent())->getScaleX(), 1);
}

struct ShowCase {
    const char* name;
    int lives;
    int delay;
    const char* count;
    const char* countdown;
};

class LifeUILayerShowTest : public LifeUILayerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(LifeUILayerShowTest, WritesTheCountAndTheCountdownOnTheLifeRefresh) {
    const ShowCase& c = GetParam();
    LifeUILayer* ui = host->lifeUI;
    ASSERT_EQ(countFont(ui)->getTextOutput(), "5");
    ASSERT_EQ(timeFont(ui)->getTextOutput(), "f");

    setLives(c.lives, c.delay);
    EXPECT_EQ(countFont(ui)->getTextOutput(), "5") << "it never refreshes by itself";
    scene()->updateLiveSkin();
    EXPECT_EQ(countFont(ui)->getTextOutput(), c.count);
    EXPECT_EQ(timeFont(ui)->getTextOutput(), c.countdown);
    EXPECT_TRUE(timeFont(ui)->isVisible());
    // One glyph per character: the "full" glyph alone at 5 lives, else digits, blanks and the colon.
    EXPECT_EQ(timeFont(ui)->getChildrenCount(), std::string(c.countdown).size());
}

INSTANTIATE_TEST_SUITE_P(Lives, LifeUILayerShowTest,
                         ::testing::Values(ShowCase{"Full", 5, 0, "5", "f"},
                                           ShowCase{"ThreeOneMinute", 3, 60, "3", "01 : 00"},
                                           ShowCase{"ThreeSevenSeconds", 3, 7, "3", "00 : 07"},
                                           ShowCase{"NoneHalfAMinute", 0, 30, "0", "00 : 30"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeUILayerTest, TheLifeTickRedrawsItUntilTheLivesAreFull) {
    LifeUILayer* ui = host->lifeUI;
    setLives(4, 2);
    scene()->updateLiveSkin();
    ASSERT_EQ(timeFont(ui)->getTextOutput(), "00 : 02");
    step(90);
    EXPECT_EQ(timeFont(ui)->getTextOutput(), "00 : 01");
    EXPECT_EQ(countFont(ui)->getTextOutput(), "4");
    step(60);
    EXPECT_EQ(countFont(ui)->getTextOutput(), "5");
    EXPECT_EQ(timeFont(ui)->getTextOutput(), "f") << "at 5 lives the countdown gives way to the full glyph";
    EXPECT_EQ(timeFont(ui)->getChildrenCount(), 1u);
}

TEST_F(LifeUILayerTest, WithoutItsCountdownItWritesTheCountOnlyAndTapsOnlyOverTheHeart) {
    LifeUILayer* ui = host->lifeUI;
    ui->hideLifeTime();
    EXPECT_EQ(fonts(ui).size(), 1u);
    EXPECT_EQ(ui->getChildrenCount(), 3u);
    ui->hideLifeTime();  // twice is harmless

    setLives(2, 33);
    scene()->updateLiveSkin();
    EXPECT_EQ(countFont(ui)->getTextOutput(), "2");
    ui->setChildOpacity(100);

    const eng::Rect area = ptest::worldBox(tapItem(ui));
    EXPECT_FLOAT_EQ(area.size.width, 48);
    EXPECT_FLOAT_EQ(area.size.height, 42);
    EXPECT_FLOAT_EQ(area.getMinX(), -1);

    tap(Vec2(52, H - 20));  // inside the former area only
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    tap(Vec2(44, H - 20));
    step(ptest::SLIDE_FRAMES);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_NE(dynamic_cast<PopupLifeTime*>(popups().at(0)), nullptr);
}

TEST_F(LifeUILayerTest, TheOpacityGoesToTheHeartAndEveryGlyph) {
    LifeUILayer* ui = host->lifeUI;
    setLives(3, 45);
    scene()->updateLiveSkin();
    ui->setChildOpacity(128);
    EXPECT_EQ(ui->getChildOpacity(), 128);
    EXPECT_EQ(heart(ui)->getOpacity(), 128);
    for (MZAlignmentImageFont* font : fonts(ui)) {
        EXPECT_EQ(font->getChildrenOpacity(), 128);
        for (eng::Node* glyph : font->getChildren()) EXPECT_EQ(glyph->getOpacity(), 128);
    }
    // Glyphs written later keep the faded opacity.
    setLives(2, 45);
    scene()->updateLiveSkin();
    for (eng::Node* glyph : timeFont(ui)->getChildren()) EXPECT_EQ(glyph->getOpacity(), 128);
    ui->setChildOpacity(0);
    EXPECT_EQ(heart(ui)->getOpacity(), 0);
}

TEST_F(LifeUILayerTest, ATapWithNoLifeLeftOpensTheTimerWithTheRewardedVideo) {
    setLives(0, 30);
    scene()->updateLiveSkin();
    EXPECT_EQ(countFont(host->lifeUI)->getTextOutput(), "0");
    sounds.clear();

    tap(Vec2(20, H - 20));
    // The touch sound, then the popup's first tick of the running countdown.
    EXPECT_EQ(sounds.takeNames(), (std::vector<std::string>{"menu_touch.mp3", "score_counting.mp3"}));
    step(ptest::SLIDE_FRAMES);
    ASSERT_EQ(popups().size(), 1u);
    auto* popup = dynamic_cast<PopupLifeTime*>(popups().at(0));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
    bool offered = false;
    for (auto* item : ptest::findAll<eng::MenuItemSprite>(popup))
        offered = offered || (item->getTag() == LifeRewardKind::Video5 && item->isVisible());
    EXPECT_TRUE(offered);
    EXPECT_TRUE(host->isPaused());

    // The display itself is switched off under the popup: a second tap there opens nothing more.
    tap(Vec2(20, H - 20));  // outside the popup's panel: it closes the popup
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
}

}  // namespace
