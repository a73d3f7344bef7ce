// What the player sees of the desktop's alerts in a window, when the system's message box is not there:
// the game's alert drawn in the window over a dimmed game, waiting for a press of its own buttons, Enter
// or Escape, and taking every touch and key while it is up; the leaderboard shown with its best scores
// and their days, closed without answering anything of the game's; and a link that would not open named
// to the player. The window is the headless harness's view, driven with injected touches and keys; the
// frames are drawn by the real software renderer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameScene.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/core/RefPtr.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "mezarinCppLibs/platform/MZGameService.h"
#include "mezarinCppLibs/platform/MZSystemUtils.h"
#include "platform/desktop/services/DesktopPlatform.h"
#include "support/TempDir.h"

namespace {

using desktop::AlertAnswer;
using desktop::AlertPanel;
using desktop::LocalLeaderboard;
using hosttest::GAME_COLOUR;
using hosttest::GameScene;

constexpr const char* BOARD = "wrimble_total_score";
class AlertWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::UserDefault::resetForTests(dir / "store.sqlite");
        desktop::PlatformOptions options;
        options.window = true;
        options.systemMessageBox = false;  // as on a desktop without X core fonts
        platform = std::make_unique<desktop::DesktopPlatform>(options);
        platform->install();
        eng::Director::getInstance()->runWithScene(game.scene.get());
        harness.step();
    }
    void TearDown() override {
        platform.reset();
        eng::JniHelper::unregisterAll();
        MZSystemUtils::_showAlertCallback = nullptr;
        LocalLeaderboard::setClock(nullptr);
        eng::setUrlOpenerProgram("");
        eng::UserDefault::resetForTests();
    }

    AlertPanel* panel() const { return platform->getAlerts().getPanel(); }
    // The middle of the panel's button labelled `label`.
    eng::Vec2 button(const std::string& label) const {
        const auto& buttons = panel()->getPicture().getButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].button.label == label) {
                const eng::Rect r = panel()->getButtonRect(i);
                return eng::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
            }
        ADD_FAILURE() << "no button " << label;
        return eng::Vec2();
    }
    void tap(eng::Vec2 point, intptr_t id = 1) {
        harness.touchBegan(id, point);
        harness.step();
        harness.touchEnded(id, point);
        harness.step();
    }
    void key(eng::KeyCode code) {
        harness.keyPressed(code);
        harness.keyReleased(code);
        harness.step();
    }
    // Shows the restore confirmation as the settings do, collecting its answers.
    void showRestore() {
        MZSystemUtils::showAlert("Restore game progress",
                                 "Do you want to restore your progress to the Google Play Game's ranking?",
                                 "No", "Yes", [this](MZAlertReturn r) { answers.push_back(r); });
        harness.step();
    }

    wtest::TempDir dir;
    eng::Harness harness;  // after the folder: the store must close before the folder goes
    GameScene game;
    std::unique_ptr<desktop::DesktopPlatform> platform;
    std::vector<MZAlertReturn> answers;
};

TEST_F(AlertWindowTest, TheAlertWaitsForThePlayerAndAnswersOnlyTheButtonPressed) {
    showRestore();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getOverlay(), panel());
    EXPECT_EQ(panel()->getAlert().title, "Restore game progress");

    // A minute with nobody there, and touches that miss the buttons, answer nothing.
    harness.step(3600);
    tap(eng::Vec2(20, 20));
    const eng::Vec2 yes = button("Yes");
    harness.touchBegan(1, yes);  // begun on "Yes" but let go beside it
    harness.step();
    harness.touchMoved(1, eng::Vec2(yes.x, yes.y + 60));
    harness.touchEnded(1, eng::Vec2(yes.x, yes.y + 60));
    harness.step(10);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(platform->getAlerts().getPendingAlerts().size(), 1u);

    tap(button("Yes"));
    harness.step(5);  // the bridge hands the answer on 0.05 s later
    EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Positive});
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getOverlay(), nullptr);
}

TEST_F(AlertWindowTest, ButtonsEnterAndEscapePressTheirOwnAnswer) {
    const struct {
        const char* name;
        std::string negative, positive, neutral;
        std::string tapped;  // a button's label, or "" for a key
        eng::KeyCode key;
        MZAlertReturn result;
    } cases[] = {
        {"No tapped", "No", "Yes", "", "No", eng::KeyCode::KEY_NONE, MZAlertReturn::Negative},
        {"Later tapped", "No", "Yes", "Later", "Later", eng::KeyCode::KEY_NONE, MZAlertReturn::Other},
        {"Enter", "No", "Yes", "", "", eng::KeyCode::KEY_ENTER, MZAlertReturn::Positive},
        {"Escape", "No", "Yes", "Later", "", eng::KeyCode::KEY_ESCAPE, MZAlertReturn::Negative},
        {"Escape without a negative button", "", "Yes", "Later", "", eng::KeyCode::KEY_ESCAPE,
         MZAlertReturn::Other},
        {"Escape on an OK alone", "", "OK", "", "", eng::KeyCode::KEY_ESCAPE, MZAlertReturn::Positive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        MZSystemUtils::showAlert("Title", "Message", c.negative, c.positive, c.neutral,
                                 [this](MZAlertReturn r) { answers.push_back(r); });
        harness.step();
        ASSERT_NE(panel(), nullptr);
        if (c.tapped.empty()) {
            key(c.key);
        } else {
            tap(button(c.tapped));
        }
        harness.step(5);
        EXPECT_EQ(answers, std::vector<MZAlertReturn>{c.result});
        EXPECT_EQ(panel(), nullptr);
    }
    // Enter on an alert without a positive button presses nothing.
    answers.clear();
    MZSystemUtils::showAlert("Title", "Message", "Cancel", "", "",
                             [this](MZAlertReturn r) { answers.push_back(r); });
    harness.step();
    key(eng::KeyCode::KEY_ENTER);
    harness.step(5);
    EXPECT_TRUE(answers.empty());
    EXPECT_NE(panel(), nullptr);
}

TEST_F(AlertWindowTest, WhileTheAlertIsUpTheGameGetsNoTouchOrKey) {
    // A touch held on the game when the alert comes is cancelled there, so it never ends unseen.
    harness.touchBegan(7, eng::Vec2(300, 200));
    harness.step();
    ASSERT_EQ(game.began, 1);
    showRestore();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(game.cancelled, 1);
    harness.touchEnded(7, eng::Vec2(300, 200));
    harness.step();

    tap(eng::Vec2(300, 200), 2);
    harness.keyPressed(eng::KeyCode::KEY_BACKSPACE);
    harness.keyReleased(eng::KeyCode::KEY_BACKSPACE);
    key(eng::KeyCode::KEY_ESCAPE);  // answers the alert; its release stays with the alert
    harness.step(5);
    EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Negative});
    EXPECT_EQ(game.began, 1);
    EXPECT_EQ(game.ended, 0);
    EXPECT_EQ(game.keysDown, 0);
    EXPECT_EQ(game.keysUp, 0);

    // Once it is answered the game has its input back.
    tap(eng::Vec2(300, 200), 3);
    key(eng::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(game.began, 2);
    EXPECT_EQ(game.ended, 1);
    EXPECT_EQ(game.keysUp, 1);
}

// A key goes down and comes up on the same side: held on the game when the alert opens, its release still
// reaches the game (nothing stays held there) and answers nothing; pressed on the alert, its release after
// the alert is gone reaches nobody.
TEST_F(AlertWindowTest, AKeyEndsWhereItWentDown) {
    for (eng::KeyCode code : {eng::KeyCode::KEY_ESCAPE, eng::KeyCode::KEY_ENTER}) {
        SCOPED_TRACE(static_cast<int>(code));
        answers.clear();
        game.keysDown = game.keysUp = 0;
        harness.keyPressed(code);
        harness.step();
        ASSERT_EQ(game.keysDown, 1);
        showRestore();
        ASSERT_NE(panel(), nullptr);
        harness.keyReleased(code);
        harness.step(5);
        EXPECT_EQ(game.keysUp, 1);
        EXPECT_TRUE(answers.empty());
        ASSERT_NE(panel(), nullptr);

        // Down on the alert, which a tap answers while the key is held: its release is nobody's.
        harness.keyPressed(code);
        harness.step();
        tap(button("No"));
        harness.step(5);
        EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Negative});
        EXPECT_EQ(panel(), nullptr);
        harness.keyReleased(code);
        harness.step();
        EXPECT_EQ(game.keysDown, 1);
        EXPECT_EQ(game.keysUp, 1);
    }
}

TEST_F(AlertWindowTest, AlertsShowOneAtATimeInTheOrderAsked) {
    std::vector<std::string> order;
    MZSystemUtils::showAlert("First", "", [&order](MZAlertReturn) { order.push_back("first"); });
    MZSystemUtils::showAlert("Second", "", [&order](MZAlertReturn) { order.push_back("second"); });
    harness.step();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getAlert().title, "First");
    EXPECT_EQ(platform->getAlerts().getPendingAlerts().size(), 2u);
    tap(button("OK"));
    harness.step(5);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getAlert().title, "Second");
    key(eng::KeyCode::KEY_ENTER);
    harness.step(5);
    EXPECT_EQ(panel(), nullptr);
    // The second alert took the one waiting callback, as on a phone; the first answer ran it.
    EXPECT_EQ(order, std::vector<std::string>{"second"});
}

// The frame the player sees: the game dimmed, the panel's light face, its title and message set in a real
// font (dark pixels of several shades, anti-aliased), and the positive button in its colour.
TEST_F(AlertWindowTest, TheSavedFrameShowsTheAlertOverTheDimmedGame) {
    showRestore();
    ASSERT_NE(panel(), nullptr);
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(1136, 640);
    ASSERT_NE(renderer, nullptr);
    harness.setRenderer(renderer.get());
    harness.drawFrame();
    const std::string file = dir / "alert.png";
    ASSERT_TRUE(renderer->saveFrame(file));
    eng::Image frame;
    ASSERT_TRUE(frame.loadFile(file));
    if (const char* keep = std::getenv("WRIMBLE_KEEP_ALERT_FRAME")) frame.savePNG(keep);

    const eng::Color4B corner = frame.getPixel(4, 4);
    EXPECT_LT(corner.g, GAME_COLOUR.g * 2 / 3);  // dimmed
    EXPECT_GT(corner.g, 40);                     // but the game still shows through

    // The panel in frame pixels (the harness maps one point to two pixels; y grows downwards).
    const eng::Size size = panel()->getPicture().getSize();
    const int left = static_cast<int>((568 - size.width) / 2 * 2),
              top = static_cast<int>((320 - size.height) / 2 * 2);
    const int width = static_cast<int>(size.width * 2), height = static_cast<int>(size.height * 2);
    int light = 0, dark = 0;
    std::vector<int> shades(256, 0);
    for (int y = top + 4; y < top + height / 2; ++y) {
        for (int x = left + 4; x < left + width - 4; ++x) {
            const eng::Color4B p = frame.getPixel(x, y);
            if (p.r > 240 && p.g > 240 && p.b > 240) ++light;
            if (p.r < 120) ++dark;
            shades[p.r] = 1;
        }
    }
    const int area = (width - 8) * (height / 2 - 4);
    EXPECT_GT(light, area / 2);
    EXPECT_GT(dark, 300);  // the title and the message
    int greys = 0;
    for (int s : shades) greys += s;
    EXPECT_GT(greys, 20);  // anti-aliased text, not a bitmap of two colours

    const eng::Rect yes = panel()->getButtonRect(1);
    ASSERT_EQ(panel()->getPicture().getButtons()[1].button.label, "Yes");
    const eng::Color4B yesFace =
        frame.getPixel(static_cast<int>(yes.origin.x * 2 + 6),
                       static_cast<int>(640 - (yes.origin.y + yes.size.height / 2) * 2));
    EXPECT_GT(yesFace.g, yesFace.r + 40);  // the positive button's green-blue
    harness.setRenderer(nullptr);
}

TEST_F(AlertWindowTest, TheLeaderboardShowsItsBestScoresWithTheirDaysAndCloses) {
    harness.step(static_cast<int>(LocalLeaderboard::CONNECT_DELAY * 60) + 6);
    std::time_t day = 1798761600;  // 2027-01-01 00:00 UTC
    LocalLeaderboard::setClock([&day] { return day; });
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    MZGameService* service = MZGameService::getInstance();
    for (int32_t score : {2990, 4985}) {
        service->saveScore(score, BOARD);
        day += 86400;
    }
    service->saveScore(4985, BOARD);  // the same score again keeps its first day
    service->saveScore(3990, BOARD);  // below the best, still one of the best scores
    EXPECT_EQ(LocalLeaderboard::getBestScores(BOARD),
              (std::vector<LocalLeaderboard::Entry>{
                  {4985, "2027-01-02"}, {3990, "2027-01-03"}, {2990, "2027-01-01"}}));
    EXPECT_EQ(LocalLeaderboard::getBestScore(BOARD), 4985);

    service->showLeaderboard();
    harness.step();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getAlert().title, "Leaderboard");
    const std::string& message = panel()->getAlert().message;
    EXPECT_EQ(message, "Total score\n1.  4985   2027-01-02\n2.  3990   2027-01-03\n3.  2990   2027-01-01");
    EXPECT_EQ(panel()->getPicture().getMessageLines().size(), 4u);

    // A game alert asked for meanwhile waits behind it; closing the leaderboard answers nothing of it.
    showRestore();
    tap(button("Close"));
    harness.step(10);
    EXPECT_TRUE(answers.empty());
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getAlert().title, "Restore game progress");
    key(eng::KeyCode::KEY_ESCAPE);
    harness.step(5);
    EXPECT_EQ(answers, std::vector<MZAlertReturn>{MZAlertReturn::Negative});
    EXPECT_EQ(platform->getAlerts().getShownNotices().size(), 1u);

    // A best score kept by an earlier build, without its day, still shows; an empty board says so.
    LocalLeaderboard::store()->setStringForKey(std::string(LocalLeaderboard::SCORES_KEY_PREFIX) + BOARD, "");
    EXPECT_NE(LocalLeaderboard::describe().find("1.  4985   (no date kept)"), std::string::npos);

    // Ten best scores of two to five digits: ranks and scores right-aligned by figure spaces (as wide as a
    // digit), so that each column starts at the same width of digits on every row, in the panel's font too.
    std::filesystem::create_directory(dir / "ten");
    eng::UserDefault::resetForTests(dir / "ten/store.sqlite");  // a board of its own beside it
    for (int32_t score : {12000, 9000, 800, 70, 10995, 6000, 500, 40, 3000, 30})
        service->saveScore(score, BOARD);
    const std::string figure = LocalLeaderboard::FIGURE_SPACE;
    const std::string ten = LocalLeaderboard::describe();
    for (const std::string& row :
         {figure + "1.  12000   ", figure + "3.  " + figure + "9000   ",
          figure + "9.  " + figure + figure + figure + "40   ", "10.  " + figure + figure + figure + "30   "})
        EXPECT_NE(ten.find("\n" + row + "2027-01-03\n"), std::string::npos) << row << "\n" << ten;
    service->showLeaderboard();
    harness.step();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getPicture().getMessageLines().size(), 11u);  // one row each, none broken
    key(eng::KeyCode::KEY_ESCAPE);
    std::filesystem::create_directory(dir / "empty");
    eng::UserDefault::resetForTests(dir / "empty/store.sqlite");  // the board beside it holds nothing
    service->showLeaderboard();
    harness.step();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getAlert().message, "No scores yet.");
    key(eng::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(panel(), nullptr);
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(AlertWindowTest, ALinkThatCannotBeOpenedIsNamedToThePlayer) {
    const std::string failing = dir / "fails", opening = dir / "opens";
    std::ofstream(failing) << "#!/bin/sh\necho 'no handler' >&2\nexit 4\n";
    std::ofstream(opening) << "#!/bin/sh\ncase \"$1\" in fb:*) exit 4;; esac\nexit 0\n";
    ::chmod(failing.c_str(), 0755);
    ::chmod(opening.c_str(), 0755);
    const std::string app = "fb://page/1234", web = "https://www.example.com/wrimble";
    const struct {
        const char* name;
        std::string opener;
        std::vector<std::string> links;  // asked for in one frame, as the settings' buttons do
        std::string named;               // "" when the player is told nothing
    } cases[] = {
        {"rate, no handler",
         failing,
         {"https://store.example.com/app?id=1"},
         "https://store.example.com/app?id=1"},
        {"social, neither opens", failing, {app, web}, web},
        {"social, the web link opens", opening, {app, web}, ""},
        {"opens", opening, {web}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::setUrlOpenerProgram(c.opener);
        const size_t before = platform->getAlerts().getShownNotices().size();
        for (const std::string& link : c.links)
            if (eng::openURL(link)) break;
        harness.step(2);
        if (c.named.empty()) {
            EXPECT_EQ(panel(), nullptr);
            EXPECT_EQ(platform->getAlerts().getShownNotices().size(), before);
            continue;
        }
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(panel()->getAlert().title, "Cannot open the link");
        EXPECT_NE(panel()->getAlert().message.find(c.named), std::string::npos);
        std::string shown;
        for (const std::string& line : panel()->getPicture().getMessageLines()) shown += line;
        EXPECT_NE(shown.find(c.named), std::string::npos) << shown;  // whole, however it was broken
        tap(button("OK"));
        EXPECT_EQ(panel(), nullptr);
    }
}

// A saves folder whose name is not UTF-8 (a Latin-1 "café", say) still gets a whole notice when a share
// cannot be kept there: the malformed byte shows as a replacement mark, and the rest of the panel, its
// button too, is drawn.
TEST_F(AlertWindowTest, ANoticeNamingAFolderThatIsNotUtf8IsDrawnWhole) {
    const std::string saves = dir / "caf\xe9";
    ASSERT_EQ(::mkdir(saves.c_str(), 0755), 0);
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string restore = before ? before : "";
    ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath();
    std::ofstream(writable + desktop::DeviceServices::SHARE_FOLDER) << "a file in the folder's place";
    MZSystemUtils::sharePost("level 3", "shareScreenshot.png");
    ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
    harness.step();

    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getAlert().title, desktop::DeviceServices::NOT_KEPT_TITLE);
    std::string shown;
    for (const std::string& line : panel()->getPicture().getMessageLines()) shown += line;
    EXPECT_NE(shown.find("caf\xEF\xBF\xBD/wrimble"), std::string::npos) << shown;
    const desktop::AlertPicture& picture = panel()->getPicture();
    ASSERT_EQ(picture.getButtons().size(), 1u);
    const eng::Rect ok = picture.getButtons()[0].rect;
    const float ppp = picture.getPixelsPerPoint();
    const eng::Color4B face =
        picture.getImage().getPixel(static_cast<int>((ok.origin.x + 4) * ppp),
                                    static_cast<int>((picture.getSize().height - ok.getMidY()) * ppp));
    EXPECT_GT(face.g, face.r + 40);  // the positive button's green-blue
    tap(button("OK"));
    EXPECT_EQ(panel(), nullptr);
}

// Each malformed piece of UTF-8 shows as one replacement mark per byte, and the well-formed text around
// it, up to four bytes a character, shows as it is.
TEST(AlertPictureText, MalformedUtf8ShowsAsReplacementMarks) {
    const std::string mark = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string message;
        std::string shown;
    } cases[] = {
        {"well formed", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x9B",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x9B"},
        {"a Latin-1 byte",
         "caf\xE9"
         "!",
         "caf" + mark + "!"},
        {"cut short at the end", "ab\xE2\x82", "ab" + mark + mark},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "a" + mark + "b"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "a" + mark + mark + "b"},
        {"a surrogate",
         "a\xED\xA0\x80"
         "b",
         "a" + mark + mark + mark + "b"},
        {"above U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b",
         "a" + mark + mark + mark + mark + "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const desktop::AlertPicture picture =
            desktop::AlertPicture::paint({"Title", c.message, "", "OK", ""}, eng::Size(568, 320), 2);
        EXPECT_EQ(picture.getMessageLines(), std::vector<std::string>{c.shown});
    }
    desktop::AlertPicture::releaseFonts();
}

}  // namespace
