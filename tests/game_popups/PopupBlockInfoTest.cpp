// The block information pages: the check button's grant by the page's image, the level-bonus mark with
// both records stored and the scene refreshed, the next page that slides in once the first has gone, and
// the back key that closes a page without its button.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "PopupBlockInfo.h"
#include "PopupTestSupport.h"
#include "engine/menu/MenuItemSprite.h"
#include "mezarinCppLibs/display/MZAlignmentWriggleMenu.h"

namespace {

using eng::Vec2;
using ptest::stage;

// Shows block information pages, presses their check button or the back key, and follows what that
// grants, saves and opens next. The grant is chosen by the page's image name, so tests pick a case
// by the file they create the page with. Outcomes are read both from the live records and from the
// store, because a level bonus has to survive the end of the game. A page needs a number of frames
// to slide in or out, and tests step these before they look at the list of popups.
class PopupBlockInfoTest : public ptest::PopupTest {
protected:
    // The page's check button.
    eng::MenuItemSprite* checkButton(PopupBlockInfo* page) {
        auto items = ptest::findAll<eng::MenuItemSprite>(page);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : items.front();
    }
    void pressCheck(PopupBlockInfo* page) { tap(ptest::worldCentre(checkButton(page))); }
    // Whether the stored theme record has its level bonus taken.
    bool storedBonusTaken() {
        // Decoded from the stored string into a new record, so a mark that is set in memory but
        // not saved reads as not taken.
        eng::RefPtr<ThemeData> record(ThemeData::create());
        record->setEncodeData(eng::UserDefault::getInstance()->getStringForKey("ssd1"));
        return record->getIsRewardLevelBonus();
    }
};

TEST_F(PopupBlockInfoTest, APageIsBuiltFromItsImage) {
    PopupBlockInfo* page = PopupBlockInfo::createWithContentFile("popup_contentSpike.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentFile(), "popup_contentSpike.png");
    EXPECT_EQ(page->getNextContentFile(), "");
    EXPECT_FALSE(page->getIsEnableBackgroundTouch());

    // Panel, button menu, then the content image, which draws over the menu.
    const auto& children = page->getChildren();
    // The count is asserted before the children are taken by index, so a page with a part missing
    // stops the test here.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(ptest::shows(dynamic_cast<MZSprite*>(children.at(0)), "popup_bgB.png"));
    EXPECT_EQ(children.at(0)->getPosition(), Vec2(ptest::W / 2, ptest::H / 2));
    auto* menu = dynamic_cast<MZAlignmentWriggleMenu*>(children.at(1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), Vec2(ptest::W / 2, ptest::H / 2 - 82));
    EXPECT_TRUE(ptest::shows(dynamic_cast<MZSprite*>(children.at(2)), "popup_contentSpike.png"));
    EXPECT_EQ(children.at(2)->getPosition(), Vec2(ptest::W / 2, ptest::H / 2 + 19));

    // The button: the check image with 80 x 20 points of extra touch area, centred on the menu.
    eng::MenuItemSprite* button = checkButton(page);
    ASSERT_NE(button, nullptr);
    eng::Texture* plain = eng::TextureCache::getInstance()->addImage("popup_btnCheck.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(button->getContentSize().width, plain->getContentSize().width + 80);
    EXPECT_EQ(button->getContentSize().height, plain->getContentSize().height + 20);
    const eng::Rect box = button->getBoundingBox();
    // The box is in the menu's coordinates, where 0 is the menu's own position; the button is thus
    // centred 82 points below the middle of the window.
    EXPECT_NEAR(box.getMidX(), 0, 0.5f);
    EXPECT_NEAR(box.getMidY(), 0, 0.5f);
    EXPECT_EQ(button->getSelectedImage(), nullptr);
}

struct GrantCase {
    const char* name;
    const char* page;
    int lives;  // before the press
    int livesAfter;
    int thunderboltsAfter;  // from 0
    const char* sound;
    bool bonusMark;
};

class PopupGrantTest : public PopupBlockInfoTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(PopupGrantTest, TheCheckButtonGrantsByThePageAndMarksBonusPages) {
    const GrantCase& c = GetParam();
    // The lives are set before the page is shown and the logs emptied after it, so the journal and
    // the sounds hold just what the press causes.
    loseLivesTo(c.lives);
    PopupBlockInfo* page = show(PopupBlockInfo::createWithContentFile(c.page));
    host->journal.clear();
    sounds.clear();

    pressCheck(page);

    EXPECT_EQ(sounds.takeNames(), std::vector<std::string>{c.sound});
    EXPECT_EQ(settings()->getLifeCount(), c.livesAfter);
    EXPECT_EQ(settings()->getThunderboltCount(), c.thunderboltsAfter);
    EXPECT_EQ(AppData::getInstance()->getCurrentThemeData()->getIsRewardLevelBonus(), c.bonusMark);
    if (c.bonusMark) {
        // Both records are in the store, and every layer of the scene was asked for its item counts
        // and then its life display.
        EXPECT_EQ(storedSettings()->getLifeCount(), c.livesAfter);
        EXPECT_EQ(storedSettings()->getThunderboltCount(), c.thunderboltsAfter);
        EXPECT_TRUE(storedBonusTaken());
        EXPECT_EQ(host->journal, (std::vector<std::string>{"product", "live"}));
    } else {
        // An empty string means that the theme record was not saved at all, which is stricter than
        // finding it saved without the mark.
        EXPECT_TRUE(eng::UserDefault::getInstance()->getStringForKey("ssd1").empty());
        EXPECT_TRUE(host->journal.empty());
    }

    // The page slides out; nothing follows it.
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(host->isPaused());
    // A following page would appear after the first has slid out, so a second wait is needed to
    // show that none comes.
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
}

// A bonus page is marked as taken even when it adds nothing: at 5 lives the charge sound still
// plays, and the unknown life3 name gives only the touch sound. The plain Thunderbolt page
// explains the item, so it neither grants nor marks.
INSTANTIATE_TEST_SUITE_P(
    Pages, PopupGrantTest,
    ::testing::Values(
        GrantCase{"Life5", "popup_contentBonus_life5.png", 2, 5, 0, "life_chargeAll.mp3", true},
        GrantCase{"Life5AtFullLives", "popup_contentBonus_life5.png", 5, 5, 0, "life_chargeAll.mp3", true},
        GrantCase{"Thunderbolt3", "popup_contentBonus_thunderbolt3.png", 4, 4, 3, "item_buy.mp3", true},
        GrantCase{"Thunderbolt1", "popup_contentBonus_thunderbolt1.png", 4, 4, 1, "item_buy.mp3", true},
        GrantCase{"UnknownBonusName", "popup_contentBonus_life3.png", 2, 2, 0, "menu_touch.mp3", true},
        GrantCase{"Bomb", "popup_contentBomb.png", 2, 2, 0, "menu_touch.mp3", false},
        GrantCase{"Spike", "popup_contentSpike.png", 2, 2, 0, "menu_touch.mp3", false},
        GrantCase{"Thunderbolt", "popup_contentThunderbolt.png", 2, 2, 0, "menu_touch.mp3", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `sql` on the store's file through a connection of its own.
bool runOnStore(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // The command runs only if the file could be opened. The handle is closed either way, since
    // SQLite may hand one out even when opening fails, and closing a null handle does nothing.
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The game may end after any write of a bonus's saves (killed, or out of battery): whatever the next start
// reads, the bonus is never marked as taken without its grant.
TEST_F(PopupBlockInfoTest, ABonusIsNeverStoredAsTakenWithoutItsGrantWhereverItsSavesAreCut) {
    const std::string file = dir + "store.sqlite";
    for (const char* content : {"popup_contentBonus_life5.png", "popup_contentBonus_thunderbolt3.png"}) {
        // Each round moves the cut one write further. If the theme's mark were saved ahead of the
        // settings, a cut after the first write would store a taken bonus with still 2 lives, and
        // the check at the end of the round would fail.
        for (int writes = 0; writes <= 4; ++writes) {
            SCOPED_TRACE(std::string(content) + ", the game ends after " + std::to_string(writes) +
                         " writes");
            // The round before may have stored a taken bonus, so both records are put back and
            // saved. This has to come before the triggers exist, or these saves would be counted
            // and refused themselves.
            settings()->setThunderboltCount(0);
            loseLivesTo(2);
            AppData::getInstance()->getCurrentThemeData()->setIsRewardLevelBonus(false);
            AppData::getInstance()->saveSettingData();
            AppData::getInstance()->saveCurrentThemeData();
            // From here on the store takes `writes` more writes, then no more: the process has ended.
            ASSERT_TRUE(runOnStore(
                file,
                "CREATE TABLE ended (n INTEGER);"
                "CREATE TRIGGER ending BEFORE INSERT ON data WHEN (SELECT count(*) FROM ended) >= " +
                    std::to_string(writes) +
                    " BEGIN SELECT RAISE(ABORT, 'the game has ended'); END;"
                    "CREATE TRIGGER counting AFTER INSERT ON data BEGIN INSERT INTO ended VALUES (1); END;"));

            pressCheck(show(PopupBlockInfo::createWithContentFile(content)));
            step(2 * ptest::SLIDE_FRAMES);
            // The triggers are part of the database file and act on the game's connection as well.
            // They must go before the next round saves its starting state, and the table too, as
            // creating it a second time would fail.
            ASSERT_TRUE(runOnStore(file, "DROP TRIGGER ending; DROP TRIGGER counting; DROP TABLE ended;"));

            // Only a taken bonus is checked. A grant that was stored without its mark is allowed,
            // as is a cut before either was written.
            if (storedBonusTaken()) {
                const bool lives = std::string(content).find("life5") != std::string::npos;
                EXPECT_EQ(storedSettings()->getLifeCount(), lives ? 5 : 2)
                    << "the bonus is taken: its grant is kept";
                EXPECT_EQ(storedSettings()->getThunderboltCount(), lives ? 0 : 3);
            }
        }
    }
}

TEST_F(PopupBlockInfoTest, TheNextPageSlidesInOnlyOnceTheFirstHasGone) {
    PopupBlockInfo* first = PopupBlockInfo::createWithContentFile("popup_contentThunderbolt.png");
    first->setNextContentFile("popup_contentBonus_thunderbolt3.png");
    // Holds the page after it leaves the scene, so that its parent can still be asked for and its
    // address cannot be reused by the second page.
    eng::RefPtr<PopupBlockInfo> keepFirst(first);
    show(first);

    pressCheck(first);
    EXPECT_EQ(settings()->getThunderboltCount(), 0) << "the explanation grants nothing";
    // Stops 8 frames short of the slide's end to catch the moment when the first page must still
    // be alone on the screen; the remaining 8 frames bring the change.
    step(ptest::SLIDE_FRAMES - 8);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups().at(0), first) << "still sliding out";

    step(8);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(first->getParent(), nullptr);
    auto* second = dynamic_cast<PopupBlockInfo*>(popups().at(0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getContentFile(), "popup_contentBonus_thunderbolt3.png");
    EXPECT_EQ(second->getNextContentFile(), "");
    EXPECT_TRUE(ptest::shows(dynamic_cast<MZSprite*>(second->getChildren().at(2)),
                             "popup_contentBonus_thunderbolt3.png"));

    // The second page has to come to rest first, because the tap goes to where the button is at
    // that moment.
    step(ptest::SLIDE_FRAMES);
    EXPECT_EQ(second->getPosition(), Vec2(0, 0));
    pressCheck(second);
    EXPECT_EQ(settings()->getThunderboltCount(), 3);
    step(ptest::SLIDE_FRAMES * 2);
    EXPECT_TRUE(popups().empty()) << "the second page has no next page";
    EXPECT_FALSE(host->isPaused());
}

TEST_F(PopupBlockInfoTest, TheBackKeyClosesAPageWithoutItsButton) {
    PopupBlockInfo* page = PopupBlockInfo::createWithContentFile("popup_contentThunderbolt.png");
    page->setNextContentFile("popup_contentBonus_life5.png");
    settings()->setLifeCount(1);
    show(page);

    stage().keyReleased(eng::KeyCode::KEY_ESCAPE);
    // Three slides leave time for this page to go and for a wrongly opened next page to arrive and
    // be seen.
    step(ptest::SLIDE_FRAMES * 3);
    EXPECT_TRUE(popups().empty()) << "no next page after the back key";
    EXPECT_EQ(settings()->getLifeCount(), 1);
    EXPECT_FALSE(AppData::getInstance()->getCurrentThemeData()->getIsRewardLevelBonus());
    EXPECT_TRUE(eng::UserDefault::getInstance()->getStringForKey("ssd1").empty());
}

TEST_F(PopupBlockInfoTest, AMissingImageMakesAPageWithoutContent) {
    PopupBlockInfo* page = PopupBlockInfo::createWithContentFile("popup_contentNothing.png");
    ASSERT_NE(page, nullptr);
    // The content image is simply left out, and the check button must still be there, since it is
    // what closes the page below.
    EXPECT_EQ(page->getChildrenCount(), 2u) << "panel and button only";
    show(page);
    pressCheck(page);
    step(ptest::SLIDE_FRAMES);
    EXPECT_TRUE(popups().empty());
}

}  // namespace
