#include "LevelReplay.h"

#include <cmath>
#include <utility>

#include "ActorBase.h"
#include "ActorBlockBomb.h"
#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "AppData.h"
#include "MapDataXMLParser.h"
#include "MapLayer.h"
#include "engine/app/Director.h"
#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

namespace {

constexpr const char* EFFECT_SHEET = "@frame_gameEffect.plist";

const std::string& bodyIDOf(const b2Fixture* fixture) {
    static const std::string none;
    const MZActor* actor = MZActor::fromBody(fixture->GetBody());
    return actor ? actor->getBodyID() : none;
}

// Whether an extended spike touches a leg's solid fixture now.
bool spikeTouchesLeg(b2World* world) {
    if (!world) return false;
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        for (int side = 0; side < 2; ++side) {
            const b2Fixture* spike = side == 0 ? c->GetFixtureA() : c->GetFixtureB();
            const b2Fixture* leg = side == 0 ? c->GetFixtureB() : c->GetFixtureA();
            if (!spike->IsSensor() || leg->IsSensor() || !spike->GetBody()->IsEnabled()) continue;
            if (!MZStringUtils::hasPrefix(bodyIDOf(spike), "spike")) continue;
            const std::string& legID = bodyIDOf(leg);
            if (MZStringUtils::hasPrefix(legID, "larvaHead") || MZStringUtils::hasPrefix(legID, "larvaTail"))
                return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

LevelReplayHost* LevelReplayHost::create() {
    return eng::createAutoreleased<LevelReplayHost>();
}

void LevelReplayHost::completeGame() {
    completeCount += 1;
    if (completeCount > 1) return;
    completeFrame = currentFrame;
    if (onEnd) onEnd();
}

// ---------------------------------------------------------------------------------------------------------

void LevelReplay::setupResources(const std::string& root, const std::vector<std::string>& firstDirs) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoot(root);
    std::vector<std::string> paths = firstDirs;
    for (const char* dir : {"app_skin/hd", "app_sound", "app_xml", "app_etc"}) paths.push_back(dir);
    files->setSearchPaths(paths);
    files->purgeCachedEntries();
}

int32_t LevelReplay::frameAt(double seconds) {
    return static_cast<int32_t>(std::lround(seconds * FPS));
}

LevelReplay::LevelReplay(uint64_t seed) : harness(std::make_unique<eng::Harness>()) {
    eng::seedRandomForTests(seed);
}

LevelReplay::~LevelReplay() {
    if (host) host->onEnd = nullptr;
    watchedBombs.clear();
    mapLayer = nullptr;
    host = nullptr;
    scene = nullptr;
    // The harness resets the director, which ends the scene and with it the map layer.
    harness.reset();
    eng::setRandomSource({});
}

bool LevelReplay::build(const std::string& mapFile, bool guideMode, const MapEditor& edit) {
    AppData* data = AppData::getInstance();
    data->loadBodyData();
    if (data->getBodyDataMp().empty()) {
        eng::log("LevelReplay: no body definitions were read");
        return false;
    }
    data->loadAssembleData(AppData::BOMB_ASSEMBLE_FILE, AppData::BOMB_ASSEMBLE_KEY);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(EFFECT_SHEET);

    data->getMapDataVec().clear();
    if (!eng::FileUtils::getInstance()->isFileExist(mapFile)) {
        eng::log("LevelReplay: no map file \"%s\"", mapFile.c_str());
        return false;
    }
    if (MapDataXMLParser* parser = MapDataXMLParser::create()) parser->parseWithFile(mapFile);
    if (!data->getCurrentMapData()) return false;
    if (edit) edit(data->getCurrentMapData());

    scene = eng::Scene::create();
    host = LevelReplayHost::create();
    mapLayer = MapLayer::create();
    if (!scene || !host || !mapLayer) return false;
    mapLayer->setIsGameGuideMode(guideMode);
    host->onEnd = [this] { noteEnd(); };
    host->addChild(mapLayer);
    scene->addChild(host);
    eng::Director::getInstance()->runWithScene(scene);
    // The loop's first frame has no elapsed time; the scene enters in it.
    harness->step();
    frame = 0;
    observe();
    return true;
}

void LevelReplay::tapAt(int32_t at) {
    events.emplace(at, false);
}

void LevelReplay::tickAt(int32_t at) {
    events.emplace(at, true);
}

void LevelReplay::tapAt(const std::vector<int32_t>& frames) {
    for (int32_t at : frames) tapAt(at);
}

void LevelReplay::tickAt(const std::vector<int32_t>& frames) {
    for (int32_t at : frames) tickAt(at);
}

void LevelReplay::applyEvents() {
    if (!mapLayer) return;
    auto [begin, end] = events.equal_range(frame);
    for (auto it = begin; it != end; ++it) {
        if (it->second) {
            mapLayer->moveDynamicBlock();
        } else {
            mapLayer->moveLarva();
        }
    }
}

void LevelReplay::step(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) runFrame(1.0f / FPS);
}

void LevelReplay::stall(float seconds) {
    runFrame(seconds);
}

void LevelReplay::runFrame(float dt) {
    applyEvents();
    if (host) host->currentFrame = frame + 1;
    harness->step(1, dt);
    frame += 1;
    observe();
    if (endClock < 0 && host && mapLayer && host->getCompleteCount() > 0) endClock = mapLayer->getMapClock();
}

void LevelReplay::runTo(int32_t at) {
    if (at > frame) step(at - frame);
}

LevelReplayResult LevelReplay::run(int32_t maxFrames, int32_t settleFrames) {
    const int32_t last = frame + maxFrames;
    while (frame < last && (!host || host->getCompleteCount() == 0)) step();
    for (int32_t i = 0; i < settleFrames && frame < last; ++i) step();
    return getResult();
}

void LevelReplay::observe() {
    if (!mapLayer) return;
    observeBombs();
    if (mapLayer->getIsDroppedLarva()) return;
    if (spikeTouchesLeg(mapLayer->getWorld())) sawSpikeOnLeg = true;
    if (mapLayer->getIsHoldLarva()) sawHoldBeforeDrop = true;
    const ActorLarvaLegBody* head = mapLayer->getLarvaHead();
    const ActorLarvaLegBody* tail = mapLayer->getLarvaTail();
    headWasStepping = head && head->getIsStepMode();
    tailWasStepping = tail && tail->getIsStepMode();
}

void LevelReplay::observeBombs() {
    ActorLarvaLegBody* head = mapLayer->getLarvaHead();
    ActorLarvaLegBody* tail = mapLayer->getLarvaTail();
    // A bomb that left the moving blocks has burst; it matters whether a leg stood on it. Only the blocks
    // under the two legs can be such a bomb, so only they are looked for in the lists.
    eng::RefVector<ActorBase> bombs;
    for (ActorBase* actor : mapLayer->getDynamicBlockVec()) {
        if (dynamic_cast<ActorBlockBomb*>(actor)) bombs.pushBack(actor);
    }
    for (ActorLarvaLegBody* leg : {head, tail}) {
        ActorBase* under = leg ? leg->getStepBlock() : nullptr;
        if (under && watchedBombs.contains(under) && !bombs.contains(under)) sawBombUnderLeg = true;
    }
    watchedBombs = std::move(bombs);
}

void LevelReplay::noteEnd() {
    if (!mapLayer || mapLayer->getIsCompletedLevel()) return;
    // The bomb burst itself drops the larva, so it may have gone from the moving blocks in this very call.
    observeBombs();
    failReason = failureNow();
}

std::string LevelReplay::failureNow() const {
    if (sawBombUnderLeg) return "burst";
    if (mapLayer->getIsCutedBody()) return "torn";
    if (sawSpikeOnLeg || spikeTouchesLeg(mapLayer->getWorld())) return "spiked";
    // Frozen at the end of an earlier frame and fallen only now: only a moving block that runs into a
    // stepping larva freezes it without dropping it at once; the fall follows when the step ends.
    if (sawHoldBeforeDrop) return "crushed";
    // A block in the middle of the larva while blocks moved drops it 0.1 s later, whatever the legs do.
    if (anyLarvaPart(&ActorLarvaBody::getIsKillDropArmed)) return "crushed";
    // A leg that was stepping, and now neither steps nor grips, ended its step without a block to grip.
    for (const auto& [leg, wasStepping] : {std::pair{mapLayer->getLarvaHead(), headWasStepping},
                                           std::pair{mapLayer->getLarvaTail(), tailWasStepping}}) {
        if (leg && wasStepping && !leg->getIsStepMode() && !leg->getLegJoint()) return "fell";
    }
    // A block pushed onto a gripping leg.
    if (anyLarvaPart(&ActorLarvaBody::getIsHitKillSensor)) return "crushed";
    return "fell";
}

bool LevelReplay::anyLarvaPart(bool (ActorLarvaBody::*flag)() const) const {
    for (ActorBase* actor : mapLayer->getLarvaBody()) {
        auto* part = dynamic_cast<ActorLarvaBody*>(actor);
        if (part && (part->*flag)()) return true;
    }
    return false;
}

LevelReplayResult LevelReplay::getResult() const {
    LevelReplayResult result;
    if (!host || !mapLayer) return result;
    result.completeCount = host->getCompleteCount();
    result.mapClock = mapLayer->getMapClock();
    if (result.completeCount == 0) return result;
    result.frame = host->completeFrame;
    result.mapClock = endClock;
    if (mapLayer->getIsCompletedLevel()) {
        result.outcome = LevelOutcome::Won;
        result.reason = "finish";
        return result;
    }
    result.outcome = LevelOutcome::Failed;
    result.reason = failReason.empty() ? failureNow() : failReason;
    return result;
}
