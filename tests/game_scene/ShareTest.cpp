// Sharing a level from the game scene's footer: the saved picture, the share handed over a second later
// with its text, and the layer holding still meanwhile.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "GameSceneTestSupport.h"
#include "engine/render/Image.h"
#include "engine/sprite/LayerColor.h"

namespace {

using namespace gstest;

constexpr eng::Color4B BACKGROUND{87, 213, 201, 255};

std::string sharePath() {
    return eng::FileUtils::getInstance()->getWritablePath() + GameLayer::SHARE_FILE;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string shareText(int level) {
    return "I'm on level " + std::to_string(level) + "! #Wrimble " +
           AppData::getInstance()->getStoreHttpURL();
}

// Whether any pixel of the rectangle (pixels, rows from the top) differs from the background.
bool drawsOver(const eng::Image& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!(image.getPixel(x, y) == BACKGROUND)) return true;
    return false;
}

class Share : public GameSceneTest {
protected:
    /// Wins `level` on the row map and waits until the footer takes touches.
    void winAndWaitForTheFooter(int level) {
        settings()->setIsShowingThunderbolt(true);
        playLevel(level, ROW_WIN.map, level);
        playRoute(ROW_WIN);
        ASSERT_TRUE(runToEnd());
        stepSeconds(1.5);
        std::filesystem::remove(sharePath());
    }
};

struct ShareCase {
    int level;
};

void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class ShareLevel : public Share, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareLevel, SavesThePictureAndSharesItASecondLater) {
    const int level = GetParam().level;
    winAndWaitForTheFooter(level);
    ASSERT_FALSE(game()->getIsGuideFooter());
    sounds.clear();
    tapItem(GameLayer::GUIDE_SHARE_TAG);
    EXPECT_EQ(sounds.count("menu_capture.mp3"), 1);

    // The picture is there at once: a PNG of the window's pixels with an alpha channel.
    ASSERT_TRUE(std::filesystem::exists(sharePath()));
    const std::vector<uint8_t> bytes = fileBytes(sharePath());
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
    eng::Image picture;
    ASSERT_TRUE(picture.loadFile(sharePath()));
    ASSERT_EQ(picture.getWidth(), 1136);
    ASSERT_EQ(picture.getHeight(), 640);
    // The background fills the corners; the logo sits top left, the level number top right, the map in the
    // middle; the head-up display and the footer are not in it.
    EXPECT_EQ(picture.getPixel(2, 2), BACKGROUND);
    EXPECT_EQ(picture.getPixel(1133, 637), BACKGROUND);
    EXPECT_TRUE(drawsOver(picture, 20, 40, 120, 76));
    EXPECT_TRUE(drawsOver(picture, 1040, 36, 1116, 64));
    EXPECT_TRUE(drawsOver(picture, 400, 300, 740, 480));
    EXPECT_FALSE(drawsOver(picture, 1000, 560, 1136, 640)) << "the footer's corner";

    // Nothing acts for the second before the share goes out: not the buttons, the back key or the level.
    EXPECT_TRUE(callsOf("sharePost").empty());
    tapItem(GameLayer::LEVEL_TAG);
    pressBack();
    step(20);
    EXPECT_EQ(sceneKey(), SceneDirector::GAME_SCENE);
    EXPECT_TRUE(popups().empty());
    step(32);  // 0.92 s after the share button
    EXPECT_TRUE(callsOf("sharePost").empty());
    step(6);
    ASSERT_EQ(callsOf("sharePost").size(), 1u);
    EXPECT_EQ(callsOf("sharePost")[0], (std::vector<std::string>{shareText(level), "shareScreenshot.png"}));

    // Then the buttons work again.
    tapItem(GameLayer::LEVEL_TAG);
    step(FADE_FRAMES);
    EXPECT_EQ(sceneKey(), SceneDirector::LEVEL_SCENE);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShareLevel, ::testing::Values(ShareCase{3}, ShareCase{12}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(Share, SharingTwiceSavesTwiceUnderTheSameName) {
    winAndWaitForTheFooter(3);
    tapItem(GameLayer::GUIDE_SHARE_TAG);
    const std::vector<uint8_t> first = fileBytes(sharePath());
    stepSeconds(1.1);
    std::filesystem::remove(sharePath());
    tapItem(GameLayer::GUIDE_SHARE_TAG);
    ASSERT_TRUE(std::filesystem::exists(sharePath()));
    stepSeconds(1.1);
    ASSERT_EQ(callsOf("sharePost").size(), 2u);
    EXPECT_EQ(callsOf("sharePost")[1], callsOf("sharePost")[0]);
    // The map has bobbed on in between, so the pictures differ, but they have the same size.
    const std::vector<uint8_t> second = fileBytes(sharePath());
    EXPECT_FALSE(second.empty());
    eng::Image a, b;
    ASSERT_TRUE(a.loadData(first.data(), first.size()));
    ASSERT_TRUE(b.loadData(second.data(), second.size()));
    EXPECT_EQ(a.getWidth(), b.getWidth());
    EXPECT_EQ(a.getHeight(), b.getHeight());
}

TEST_F(Share, TheFlashComesAndGoes) {
    winAndWaitForTheFooter(3);
    tapItem(GameLayer::GUIDE_SHARE_TAG);
    auto flashes = [this] {
        int n = 0;
        for (eng::Node* child : game()->getChildren())
            if (dynamic_cast<eng::LayerColor*>(child) && child->getLocalZOrder() == 1000) ++n;
        return n;
    };
    EXPECT_EQ(flashes(), 1);
    stepSeconds(0.6);
    EXPECT_EQ(flashes(), 0);
}

}  // namespace
