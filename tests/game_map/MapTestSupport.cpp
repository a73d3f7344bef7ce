/*
 * Backs the map tests by turning seconds into replay frames, stems into map paths, and the larva's
 * live state into plain values. The fixture's methods forward to one LevelReplay, and the leg
 * accessors go through its map layer, so a map has to be built before they are used.
 */
#include "game_map/MapTestSupport.h"

#include "ActorLarvaBody.h"
#include "ActorLarvaLegBody.h"
#include "MapLayer.h"
#include "engine/audio/AudioEngine.h"
#include "mezarinCppLibs/audio/MZAudio.h"

namespace maptest {

void useBuildContent(const std::string& firstDir) {
    std::vector<std::string> first;
    if (!firstDir.empty()) first.push_back(firstDir);
    LevelReplay::setupResources(WRIMBLE_RESOURCE_ROOT, first);
}

std::string contentMap(const std::string& stem) {
    return "test/" + stem + ".xml";
}

std::string fixtureMap(const std::string& stem) {
    return std::string(GAME_MAP_FIXTURE_DIR) + "/" + stem + ".xml";
}

std::vector<int32_t> frames(const std::vector<double>& seconds) {
    std::vector<int32_t> out;
    for (double t : seconds) out.push_back(LevelReplay::frameAt(t));
    return out;
}

eng::Vec2 position(const ActorLarvaLegBody* leg) {
    return leg->getActorSkin()->getPosition();
}

float rotation(const ActorLarvaLegBody* leg) {
    return leg->getActorSkin()->getRotation();
}

// Null also comes back when the actor with that order is not an ActorLarvaBody, because the cast
// fails.
ActorLarvaBody* part(MapLayer* map, int jointOrder) {
    for (ActorBase* actor : map->getLarvaBody()) {
        if (actor->getJointOrder() == jointOrder) return dynamic_cast<ActorLarvaBody*>(actor);
    }
    return nullptr;
}

float innerStretch(MapLayer* map) {
    float most = 0;
    for (ActorBase* actor : map->getLarvaBody()) {
        auto* p = dynamic_cast<ActorLarvaBody*>(actor);
        // Parts without a joint are skipped before the anchors are read; if none qualifies, the
        // result stays 0.
        if (!p || !p->getJoint() || p->getJointOrder() < 2 || p->getJointOrder() > 13) continue;
        // The anchors are in physics units and 32 scales them to points: a gap of 0.25 gives 8.
        const float d = (p->getJoint()->GetAnchorA() - p->getJoint()->GetAnchorB()).Length() * 32;
        if (d > most) most = d;
    }
    return most;
}

bool isSoundBlocked(const std::string& name) {
    // The probe is a real play request, so a false answer means the effect has just been started.
    return MZAudio::getInstance()->playFX(name, 1.0f, 0) == eng::AudioEngine::INVALID_AUDIO_ID;
}

void ReplayTest::build(const std::string& path, bool guideMode) {
    ASSERT_TRUE(replay->build(path, guideMode)) << path;
}

void ReplayTest::tapAt(const std::vector<double>& seconds) {
    replay->tapAt(frames(seconds));
}

void ReplayTest::runTo(double seconds) {
    // The time is absolute, not a duration: runTo(1.5) after runTo(1.0) advances half a second.
    replay->runTo(LevelReplay::frameAt(seconds));
}

ActorLarvaLegBody* ReplayTest::head() const {
    return map()->getLarvaHead();
}

ActorLarvaLegBody* ReplayTest::tail() const {
    return map()->getLarvaTail();
}

}  // namespace maptest
