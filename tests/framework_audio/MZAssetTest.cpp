// MZAsset: lists of sprite sheets and sounds registered under group names and loaded by group.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "assets/MZAsset.h"
#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine_audio/AudioTestSupport.h"

namespace {

// A one-frame sheet in the scratch folder: "<name>.plist" and its PNG, the frame called "<name>_a.png".
std::string writeSheet(const std::string& name) {
    // The frame name differs from the image name, so finding "<name>_a.png" in the cache shows
    // that the plist was read. Callers pass a name of their own, since registrations stay in the
    // shared MZAsset instance from one test to the next.
    const std::string dir = audiotest::scratchDir();
    eng::Image(8, 6, eng::Color4B(255, 0, 0, 255)).savePNG(dir + name + ".png");
    std::ofstream(dir + name + ".plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>"
        << name
        << "_a.png</key><dict><key>frame</key><string>{{0,0},{8,6}}</string></dict>"
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>"
        << name << ".png</string></dict></dict></plist>";
    return dir + name + ".plist";
}

// A lookup that finds nothing has to return null, so this can also prove that a sheet was not
// loaded.
bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// The order in which sounds were asked for, read from the audio engine's report of missing files.
class PreloadLog {
public:
    // The files asked for do not exist, so each request leaves a line in the log, and the quoted
    // name in it is collected. No sound has to be decoded to see the order.
    PreloadLog() {
        eng::setLogSink([this](const std::string& line) {
            const auto at = line.find("no sound file \"");
            if (at == std::string::npos) return;
            // 15 is the length of the searched text including its opening quote, so the name
            // starts here and runs to the next quote.
            const auto from = at + 15;
            files.push_back(line.substr(from, line.find('"', from) - from));
        });
    }
    // The sink captures this object, so it has to be removed before the object goes away.
    ~PreloadLog() { eng::setLogSink(nullptr); }
    std::vector<std::string> files;
};

class MZAssetTest : public ::testing::Test {
protected:
    // The frame cache is shared between tests; without this, frames of one test would still be
    // found by the next.
    void TearDown() override { eng::SpriteFrameCache::getInstance()->removeSpriteFrames(); }
    eng::Harness harness;
    MZAsset* asset = MZAsset::getInstance();
};

TEST_F(MZAssetTest, IsOneInstanceForTheProcess) {
    EXPECT_EQ(MZAsset::getInstance(), asset);
}

TEST_F(MZAssetTest, AnAudioGroupPreloadsItsFilesInListOrder) {
    PreloadLog log;
    // A list is one string with its entries separated by "|", and the entries are requested from
    // left to right.
    asset->addAudioGroup("order", "missing_first.mp3|missing_second.mp3");
    asset->attachGroup("order");
    EXPECT_EQ(log.files, (std::vector<std::string>{"missing_first.mp3", "missing_second.mp3"}));
}

TEST_F(MZAssetTest, EmptyPiecesOfAListAreSkipped) {
    PreloadLog log;
    // Splitting gives five pieces, three of them empty: before the first separator, between the
    // double one and after the last.
    asset->addAudioGroup("pieces", "|missing_a.mp3||missing_b.mp3|");
    asset->attachGroup("pieces");
    EXPECT_EQ(log.files, (std::vector<std::string>{"missing_a.mp3", "missing_b.mp3"}));
}

TEST_F(MZAssetTest, AGroupLoadsEveryListRegisteredUnderIt) {
    const std::string sheet = writeSheet("groupsheet");
    PreloadLog log;
    asset->addFrameCacheGroup("both", sheet);
    asset->addAudioGroup("both", "missing_both.mp3");
    asset->addAudioGroup("elsewhere", "missing_elsewhere.mp3");
    // Registering and loading are separate steps; nothing reaches the cache before attachGroup.
    EXPECT_FALSE(hasFrame("groupsheet_a.png")) << "registering loads nothing";

    asset->attachGroup("both");
    EXPECT_TRUE(hasFrame("groupsheet_a.png"));
    // The exact comparison also shows that the list of the other group was left alone.
    EXPECT_EQ(log.files, std::vector<std::string>{"missing_both.mp3"});
}

TEST_F(MZAssetTest, RegisteringAListAgainMovesItToTheLastGroupNamed) {
    const std::string sheet = writeSheet("movedsheet");
    asset->addFrameCacheGroup("before", sheet);
    // The list string itself is the key, so a second registration overwrites the group instead of
    // adding one. Attaching the old group then finds nothing to load.
    asset->addFrameCacheGroup("after", sheet);
    asset->attachGroup("before");
    EXPECT_FALSE(hasFrame("movedsheet_a.png"));
    asset->attachGroup("after");
    EXPECT_TRUE(hasFrame("movedsheet_a.png"));
}

TEST_F(MZAssetTest, RegisteringAListAgainTakesTheLastKindGiven) {
    const std::string sheet = writeSheet("kindsheet");
    asset->addAudioGroup("kind", sheet);
    // The kind is stored with the same key, so the later call turns the audio entry into a sheet
    // entry.
    asset->addFrameCacheGroup("kind", sheet);
    asset->attachGroup("kind");
    EXPECT_TRUE(hasFrame("kindsheet_a.png"));
}

TEST_F(MZAssetTest, AnUnknownGroupLoadsNothing) {
    PreloadLog log;
    const std::size_t frames = eng::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    asset->attachGroup("no such group");
    EXPECT_TRUE(log.files.empty());
    // Compared with the count taken before the call, so the check does not depend on what the
    // cache held already.
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameCount(), frames);
}

TEST_F(MZAssetTest, UncachingAGroupRemovesItsSheetFrames) {
    const std::string sheet = writeSheet("dropsheet");
    asset->addFrameCacheGroup("drop", sheet);
    asset->attachGroup("drop");
    ASSERT_TRUE(hasFrame("dropsheet_a.png"));
    asset->uncacheGroup("drop");
    EXPECT_FALSE(hasFrame("dropsheet_a.png"));

    // The registration outlives the uncaching, so the group can be attached again and the frames
    // come back.
    asset->attachGroup("drop");
    ASSERT_TRUE(hasFrame("dropsheet_a.png"));
    // Takes the list string instead of a group name, and drops the frames of that list alone.
    asset->uncacheList(sheet);
    EXPECT_FALSE(hasFrame("dropsheet_a.png"));
}

}  // namespace
