#pragma once
// The level map layer: the world layer on which one level is built and played.
//
// When it is made it takes the current level map and the body definitions from the application data and
// builds the world: the bounds, one actor per map item, the moving blocks' tracks, the joints and the
// larva's two move sensors; then it takes one settling step and starts the level. It owns every actor of
// the level in a table keyed by display ID and keeps the lists the larva's steps, the block tick and the
// contact rules work on. It answers the actors' queries (units, the larva's legs, parts and length, grid
// snapping, state flags) and tells the end of the level once to its parent (MapLayerHost).
//
// Units: positions are points from the map's lower left corner, Box2D values metres at 32 points per
// metre. The grid unit is 11 points, the cell unit 44; blocks count in cells, larva steps in grid units.
//
// Time: every physics step adds its time to the map clock, which stops while the layer is paused. The
// block tick comes every 1.0 s; moving blocks travel in the first 0.3 s after a tick, and a step that
// involves a moving block starts only between 0.35 s and 0.65 s after a tick.
//
// The operations are spread over three sources: MapLayer.cpp (state, building, start and end),
// MapLayerStep.cpp (the larva's steps) and MapLayerContact.cpp (the physics step, contacts, falls, bombs
// and the block tick).
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "CollisionCategory.h"
#include "MapLayerHost.h"
#include "engine/core/RefMap.h"
#include "engine/core/RefVector.h"
#include "engine/core/Types.h"
#include "mezarinCppLibs/physics/MZWorldLayer.h"
#include "mezarinCppLibs/physics/mzContactData.h"

class ActorBase;
class ActorBlock;
class ActorBlockBomb;
class ActorLarvaLegBody;
class ActorMoveSensor;
class ActorSpike;
class MZJointData;
class MZMapData;

class MapLayer : public MZWorldLayer {
public:
    /// Scheduler key (on the parent) of the one-second block tick.
    static constexpr const char* AUTO_MOVE_KEY = "MapLayer::startAutoMovingBlock";
    /// Seconds between block ticks.
    static constexpr float BLOCK_TICK_INTERVAL = 1.0f;
    /// Seconds after each tick during which moving blocks travel (isBlockMoveTime).
    static constexpr float BLOCK_MOVE_TIME = 0.3f;
    /// The window after a tick in which a step involving a moving block may start.
    static constexpr float SAFE_STEP_BEGIN = 0.35f;
    static constexpr float SAFE_STEP_END = 0.65f;
    /// Delay from the level start to the first block tick.
    static constexpr float START_TICK_DELAY = 0.6f;
    /// A request within this time of the last step, while a leg still steps, is dropped instead of queued.
    static constexpr float QUEUE_MIN_INTERVAL = 0.25f;

    // What a map may hold besides its counts (MZMapData::MAX_MAP_ITEMS; isBuildableMap).

    /// The farthest an item may be placed from the map's corner, in points, before it is built.
    static constexpr double MAX_ITEM_COORDINATE = 100000;
    /// Bomb counts (steps) and spike phases (block ticks) the rules play.
    static constexpr double MAX_BOMB_COUNT = 999;
    static constexpr double MAX_SPIKE_PHASE = 1000;
    /// Joint values: lengths and translations in points, springs in Hz, motor speeds in radians or metres
    /// per second, motor torques and forces in Box2D units.
    static constexpr double MAX_JOINT_LENGTH = 2000;
    static constexpr double MAX_SPRING_FREQUENCY = 1000;
    static constexpr double MAX_DAMPING_RATIO = 1000;
    static constexpr double MAX_MOTOR_SPEED = 1000;
    static constexpr double MAX_MOTOR_FORCE = 1e6;

    /// A new map layer built from the application data's current map (autoreleased), or null when there is
    /// no current map, the map has no larva head or tail, or the world layer cannot be made.
    static MapLayer* create();

    MapLayer() = default;
    /// Destroys what is left of the actors and empties the tables; the world layer then deletes the world.
    ~MapLayer() override;

    // Layer.

    /// Builds the level (see the class comment); false when it cannot be built.
    bool init() override;
    /// Stops the block tick and destroys every actor, then leaves the stage as a layer.
    void onExit() override;
    /// Pauses the layer, then the skins of every actor.
    void pause() override;
    /// Resumes the layer, then the skins of every actor.
    void resume() override;

    // World layer hooks (MapLayerContact.cpp). The four contact hooks run inside the world's step: they
    // only set flags, start sounds and effects and schedule callbacks.

    /// Contact begin: move sensors, landings, kill sensors, moving blocks hitting a stepping larva, spikes.
    void listenerBeginCollision(mzContactData& data) override;
    /// Contact end: move sensors and kill sensors.
    void listenerEndCollision(mzContactData& data) override;
    /// Impact sounds of the larva and the bomb debris on the world bounds.
    void listenerPreSolveCollision(mzContactData& data) override;
    /// Does nothing.
    void listenerPostSolveCollision(mzContactData& data) override;
    /// Destroys the actors queued for removal.
    void executeCollision() override;
    /// Advances the map clock by dt, steps the world, then removes the queued actors. A dt of 0 only
    /// brings the contacts up to date.
    void iteratePhysical(float dt) override;

    // State.

    /// Map width and height in points.
    virtual float getAreaWidth() const { return areaWidth; }
    virtual float getAreaHeight() const { return areaHeight; }
    /// 11 points.
    virtual float getGridUnit() const { return gridUnit; }
    /// 44 points.
    virtual float getCellUnit() const { return cellUnit; }
    /// The larva is frozen: step requests are ignored from then on.
    virtual bool getIsHoldLarva() const { return isHoldLarva; }
    virtual void setIsHoldLarva(bool value) { isHoldLarva = value; }
    /// A larva part was cut.
    virtual bool getIsCutedBody() const { return isCutedBody; }
    virtual void setIsCutedBody(bool value) { isCutedBody = value; }
    /// The level ended with success.
    virtual bool getIsCompletedLevel() const { return isCompletedLevel; }
    virtual void setIsCompletedLevel(bool value) { isCompletedLevel = value; }
    /// The first step was performed.
    virtual bool getIsGameStarted() const { return isGameStarted; }
    virtual void setIsGameStarted(bool value) { isGameStarted = value; }
    /// The level ended, with success or failure.
    virtual bool getIsGameFinished() const { return isGameFinished; }
    virtual void setIsGameFinished(bool value) { isGameFinished = value; }
    /// Tutorial: the block tick does not start by itself.
    virtual bool getIsGameGuideMode() const { return isGameGuideMode; }
    virtual void setIsGameGuideMode(bool value) { isGameGuideMode = value; }
    /// True for 0.3 s after each block tick.
    virtual bool getIsBlockMoveTime() const { return isBlockMoveTime; }
    virtual void setIsBlockMoveTime(bool value) { isBlockMoveTime = value; }
    /// Bounding rectangle of the blocks (a copy); the bottom is always 0.
    virtual eng::Rect getAreaShapeRect() const { return areaShapeRect; }

    /// (map width, map height).
    eng::Size getMapSize() const { return mapSize; }
    ActorLarvaLegBody* getLarvaHead() const { return larvaHead; }
    ActorLarvaLegBody* getLarvaTail() const { return larvaTail; }
    /// Every larva part, legs included, in creation order; the list itself.
    eng::RefVector<ActorBase>& getLarvaBody() { return larvaBodyVec; }
    /// Distance in points between the skin positions of head and tail.
    float getLarvaLength() const;
    /// Each coordinate snapped to the centre of its 11-point grid square: round((v - 5.5) / 11) * 11 + 5.5.
    eng::Vec2 getSnapGridPoint(eng::Vec2 point) const;

    // Read-only views of the running level, for the game scene layer, tools and tests.

    /// Seconds of physics time since the start.
    float getMapClock() const { return mapClock; }
    /// Map clock at the last performed step and at the last block tick.
    float getLastMoveTime() const { return lastMoveTime; }
    float getLastBlockMoveTime() const { return lastBlockMoveTime; }
    /// A step request waits for a leg or a retry.
    bool getIsQueuedMove() const { return isQueuedMove; }
    /// The block tick is stopped.
    bool getIsStoppedAutoMove() const { return isStoppedAutoMove; }
    /// The larva's fall has begun.
    bool getIsDroppedLarva() const { return isDroppedLarva; }
    /// Step requests counted: odd moves the head, even the tail.
    int32_t getLarvaMoveCount() const { return larvaMoveCount; }
    ActorMoveSensor* getHeadSensor() const { return headSensor; }
    ActorMoveSensor* getTailSensor() const { return tailSensor; }
    b2Body* getBoundsBody() const { return boundsBody; }
    /// Every actor of the level by display ID (move sensors and debris included); the table itself.
    eng::RefHashMap<ActorBase>& getActorMp() { return actorMp; }
    /// Actors whose display ID a later item of their build pass took, still in play; the list itself.
    eng::RefVector<ActorBase>& getDisplacedActorVec() { return displacedActorVec; }
    /// Moving blocks (bombs included) and spikes; the lists themselves.
    eng::RefVector<ActorBase>& getDynamicBlockVec() { return dynamicBlockVec; }
    eng::RefVector<ActorSpike>& getSpikeVec() { return spikeVec; }
    /// The parent as a host, or null when the parent is none or not a host.
    MapLayerHost* getHost() const;

    // Building (MapLayer.cpp).

    /// One actor per non-guide item of `data`, placed at item position + offset; guides become pictures.
    /// Returns the actors made, in item order.
    eng::RefVector<ActorBase> createActor(MZMapData* data, eng::Vec2 offset);
    /// The world bounds (walls, floor, ceiling) and the debris floor.
    void createBackground();
    /// Hands each motion's track to the moving block it names.
    void createMotion(MZMapData* data);
    /// Builds the joints of `data`; bomb counts and spike phases ride on revolute entries.
    void createJoint(MZMapData* data);
    /// The display ID an item of the current build pass gets: its own on the first pass, a generated
    /// "N%03i" on later passes; the same item ID within one pass always gives the same name.
    std::string getSafeDisplayID(const std::string& id);
    /// Category and mask of the actor's fixtures by body-identifier prefix; mode 1 gives larva parts the
    /// world-only mask.
    void changeCollisionLogic(ActorBase* actor, int mode);
    /// changeCollisionLogic over every larva part.
    void changeLarvaCollision(int mode);
    /// Resets the map clock and schedules the first block tick 0.6 s later (the spikes got their starting
    /// state before the settling step).
    void start();
    /// The end of the level, once: success stops the block tick; the host's completeGame follows.
    void completeLevel(bool success);

    // Stepping (MapLayerStep.cpp).

    /// Makes the two move sensors and seats both legs on their blocks.
    void readyLarva();
    /// One step request: picks the leg, probes its candidate cells, applies the timing gate and starts
    /// the step, queues it or gives it back.
    void moveLarva();
    /// Turns the sensors and every larva part by `degrees`, re-gripping the legs' blocks.
    void rotateLarva(float degrees);
    /// Runs a request that waited for a leg to finish its step.
    void checkNextMoveLarva();

    // Running (MapLayerContact.cpp).

    /// Starts the one-second block tick on the parent (not after a won level).
    void startAutoMovingBlock();
    /// Stops the block tick.
    void stopAutoMovingBlock();
    /// One block tick: moving blocks and bombs, the 0.3 s move window, spikes.
    void moveDynamicBlock();
    /// Freezes the look of moving blocks, bombs and spikes (the thunderbolt item).
    void holdRiskBlock();
    /// Brings their look back.
    void restoreRiskBlock();
    /// Recomputes the bounding rectangle of the blocks.
    void updateAreaShapeRect();
    /// Freezes the larva for good: legs in hold mode, parts world-only.
    void holdLarva();
    /// The larva's fall, once: it comes apart, the legs let go, and the level fails.
    void dropLarva();
    /// A bomb bursts: debris flies, and when a leg stood on it the larva is cut and falls.
    void applyBlockBomb(ActorBlockBomb* bomb);

protected:
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// The node whose keyed scheduler runs the block tick and the float tween: the parent, or this layer
    /// while there is none.
    eng::Node* getSchedulerHost();
    /// Seats a sensor on its leg: grid-snapped position, rotation rounded to 90 degrees.
    void seatSensor(ActorMoveSensor* sensor, ActorLarvaLegBody* leg);
    /// Parks the sensor far off, then places it at `point` with `rotation` (clockwise degrees), each
    /// followed by a zero-time world update.
    void probeSensor(ActorMoveSensor* sensor, eng::Vec2 point, float rotation);
    /// Makes one move sensor with the next generated display ID.
    ActorMoveSensor* createMoveSensor();
    /// The next generated display ID: "N%03i" of the generated ID count after adding one to it, passing
    /// over the level's own display IDs and the names of the table.
    std::string nextGeneratedID();
    /// How far the walls' centres lie beyond the map's left and right edges, in points.
    float wallOffset() const;
    /// Whether every actor's body lies within the walls, above the floor and below the ceiling; the first
    /// that does not is logged.
    bool isInsideBounds(MZMapData* data);
    // Whether every item of the map but the guide pictures names a body definition; logs the first that
    // does not.
    bool everyItemHasABody(MZMapData* data) const;
    /// Whether the map passes every check that comes before building (MapLayerCheck.cpp): counts,
    /// places, the body definitions its items name, joint values, bomb counts, spike phases, one larva, a
    /// finish block, and the bomb's debris when it has bombs. The first fault is logged, as one line.
    bool isBuildableMap(MZMapData* data);
    /// Logs the fault as the reason the level is not built; false when there is none.
    static bool refuseMap(MZMapData* data, const std::string& fault);
    /// The name log lines give `data`: the file it was read from, or "a map made in memory".
    static std::string mapName(const MZMapData* data);
    /// Enters a new actor in the table: an earlier actor under its display ID is logged and kept in play
    /// in `displacedActorVec` (and the lists it joined) while the new one takes the table entry.
    void enterActor(ActorBase* actor, MZMapData* data);
    /// Logs that joint `number` (counted from 1) of `data` is not made, and why.
    void skipJoint(MZMapData* data, size_t number, MZJointData* joint, const std::string& why);
    /// The body at a joint's end: the end actor's, or the bounds when the end names no actor (or none at
    /// all) and `boundsWhenNone` is set. Null, logged, when there is no such body or it is the start's own
    /// body (Box2D stops the process on such a joint).
    b2Body* jointEndBody(MZMapData* data, size_t number, MZJointData* joint, ActorBase* startActor,
                         ActorBase* endActor, bool boundsWhenNone);
    /// Destroys every actor of the table (it keeps them; their bodies and pictures go).
    void destroyAllActors();
    /// Ends the level as a failure, with a line, when a body of the world holds a value that is not a
    /// number: every moving body is taken out of the world, which is not stepped again.
    void checkWorldNumbers();
    /// Performs a chosen step (the head's or the tail's).
    void performStep(bool head);
    /// Schedules a retried request after `delay` seconds.
    void scheduleRetry(float delay);

    float areaWidth = 0;
    float areaHeight = 0;
    float gridUnit = 0;
    float cellUnit = 0;
    bool isHoldLarva = false;
    bool isCutedBody = false;
    bool isCompletedLevel = false;
    bool isGameStarted = false;
    bool isGameFinished = false;
    bool isGameGuideMode = false;
    bool isBlockMoveTime = false;
    eng::Rect areaShapeRect;
    bool isStoppedAutoMove = false;
    bool isDroppedLarva = false;
    bool isQueuedMove = false;
    /// A body went to values that are not numbers (checkWorldNumbers): the world is not stepped again.
    bool isWorldBroken = false;
    float mapClock = 0;
    float lastMoveTime = 0;
    float lastBlockMoveTime = 0;
    /// The director's frame of the last per-frame step that advanced the map clock.
    uint64_t steppedFrame = 0;
    int32_t generatedIDCount = 0;
    int32_t buildPass = 0;
    int32_t larvaMoveCount = 0;
    eng::Size mapSize;
    MZMapData* mapData = nullptr;
    ActorMoveSensor* headSensor = nullptr;
    ActorMoveSensor* tailSensor = nullptr;
    ActorLarvaLegBody* larvaHead = nullptr;
    ActorLarvaLegBody* larvaTail = nullptr;
    b2Body* boundsBody = nullptr;
    std::map<std::string, std::string> safeDisplayIDMp;
    /// The display IDs of the level's own items (the first build pass), which generated names pass over.
    std::set<std::string> reservedDisplayIDs;
    eng::RefVector<ActorBase> larvaBodyVec;
    eng::RefVector<ActorBase> dynamicBlockVec;
    eng::RefVector<ActorSpike> spikeVec;
    eng::RefVector<ActorBase> removeActorVec;
    /// Actors whose display ID a later item of their pass took: still in play, destroyed with the level.
    eng::RefVector<ActorBase> displacedActorVec;
    eng::RefHashMap<ActorBase> actorMp;
};
