#pragma once
// A physics actor: one Box2D body and the pictures that show it.
//
// The actor builds its body from a body definition in a world it is given and points the body's user data
// back at itself. After every physics stepping the world layer calls update(): the skin sprite (and the
// optional shadow sprite, offset along the shadow direction) are moved onto the body, or, in skin-control
// mode, the body is moved onto the skin. While updating the skin the actor also counts how long the body
// has stood still (20 updates within 0.1 point and 0.02 degree).
//
// Keeping points are the body definition's named points, in points relative to the body origin; they can
// be turned into world metres (joint anchors) or into positions in the skin's parent (effects).
//
// Units: Box2D positions are metres and angles radians counter-clockwise; skin positions are points
// (PIXELS_PER_METRE per metre) and node rotations degrees clockwise, so a skin shows body angle a as
// rotation -(a in degrees).
//
// Ownership: the actor holds its skin and shadow; it does not hold its body, which belongs to the world.
// destroy() removes the pictures and destroys the body through the world. An actor released without
// destroy() does the same when it goes, so that no body's user data is left pointing at freed memory; its
// world must then still exist, or have let go of it (detachFromWorld, as MZWorldLayer does before it
// deletes its world).
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <string>

#include "display/MZSprite.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"

class MZBodyData;
namespace eng {
class Node;
}

class MZActor : public eng::Ref {
public:
    /// Updates in a row within the stillness limits after which the actor counts as holding still.
    static constexpr int HOLD_UPDATE_COUNT = 20;
    /// Largest move per update, in points, that still counts as standing still.
    static constexpr double HOLD_MOVE_LIMIT = 0.1;
    /// Largest turn per update, in degrees, that still counts as standing still.
    static constexpr double HOLD_ROTATE_LIMIT = 0.02;

    /// A new autoreleased actor with the defaults (no body yet), or null.
    static MZActor* create();

    /// Takes what destroy() would take when it has not run: the pictures out of their parents and the body
    /// out of the world (inside the world's step only the body's user data is cleared: Box2D cannot
    /// destroy a body then, and the world deletes it later). Then forgets identifiers, keeping points,
    /// parents and world.
    ~MZActor() override;

    virtual const std::string& getActorID() const { return actorID; }
    virtual void setActorID(const std::string& value) { actorID = value; }
    /// Identifier of the level item the actor stands for.
    virtual const std::string& getDisplayID() const { return displayID; }
    virtual void setDisplayID(const std::string& value) { displayID = value; }
    /// Body identifier of the definition the actor was made from; contact queries match it by prefix.
    virtual const std::string& getBodyID() const { return bodyID; }
    virtual void setBodyID(const std::string& value) { bodyID = value; }
    /// Image of skin and shadow: a sprite-frame name or an image file name.
    virtual const std::string& getImagePath() const { return imagePath; }
    virtual void setImagePath(const std::string& value) { imagePath = value; }
    virtual float getGravityScale() const { return gravityScale; }
    virtual void setGravityScale(float value) { gravityScale = value; }
    /// Shadow offset in points; 0 means no shadow.
    virtual float getShadowLength() const { return shadowLength; }
    virtual void setShadowLength(float value) { shadowLength = value; }
    virtual float getThickness() const { return thickness; }
    virtual void setThickness(float value) { thickness = value; }
    /// Factor from the body position in points to the skin position.
    virtual float getSkinPositionScale() const { return skinPositionScale; }
    virtual void setSkinPositionScale(float value) { skinPositionScale = value; }
    /// Box2D body type of the definition (0 static, 1 kinematic, 2 dynamic); static bodies keep their
    /// pictures where applyBodyData put them.
    virtual int32_t getBodyType() const { return bodyType; }
    virtual void setBodyType(int32_t value) { bodyType = value; }
    virtual int32_t getDeep() const { return deep; }
    virtual void setDeep(int32_t value) { deep = value; }
    /// z-order of the skin in its parent.
    virtual int32_t getActorSkinZ() const { return actorSkinZ; }
    virtual void setActorSkinZ(int32_t value) { actorSkinZ = value; }
    /// z-order of the shadow in its parent.
    virtual int32_t getActorShadowZ() const { return actorShadowZ; }
    virtual void setActorShadowZ(int32_t value) { actorShadowZ = value; }
    /// Skin and shadow are not moved by the body.
    virtual bool getIsSkipUpdate() const { return isSkipUpdate; }
    virtual void setIsSkipUpdate(bool value) { isSkipUpdate = value; }
    /// The skin is moved but not turned.
    virtual bool getIsSkipSkinRotation() const { return isSkipSkinRotation; }
    virtual void setIsSkipSkinRotation(bool value) { isSkipSkinRotation = value; }
    /// The shadow is moved but not turned.
    virtual bool getIsSkipShadowRotation() const { return isSkipShadowRotation; }
    virtual void setIsSkipShadowRotation(bool value) { isSkipShadowRotation = value; }
    /// No stillness counting.
    virtual bool getIsSkipHolding() const { return isSkipHolding; }
    virtual void setIsSkipHolding(bool value) { isSkipHolding = value; }
    /// The skin has not moved for 20 updates.
    virtual bool getIsHoldingMove() const { return isHoldingMove; }
    virtual void setIsHoldingMove(bool value) { isHoldingMove = value; }
    /// The skin has not turned for 20 updates.
    virtual bool getIsHoldingRotate() const { return isHoldingRotate; }
    virtual void setIsHoldingRotate(bool value) { isHoldingRotate = value; }
    /// Skin and shadow images come from the sprite-frame cache instead of image files.
    virtual bool getIsUseFrameCache() const { return isUseFrameCache; }
    virtual void setIsUseFrameCache(bool value) { isUseFrameCache = value; }
    /// The body follows the skin instead of the skin following the body.
    virtual bool getIsSkinControlMode() const { return isSkinControlMode; }
    virtual void setIsSkinControlMode(bool value) { isSkinControlMode = value; }
    /// The body was asleep at the last update (non-static bodies only).
    virtual bool getIsBodySleeping() const { return isBodySleeping; }
    /// destroy() has run.
    virtual bool getIsDestroyed() const { return isDestroyed; }
    /// hide() has run and show() not since.
    virtual bool getIsHided() const { return isHided; }
    virtual MZSprite* getActorSkin() const { return actorSkin.get(); }
    /// Holds the new skin and drops the one held before.
    virtual void setActorSkin(MZSprite* sprite) { actorSkin = sprite; }
    virtual MZSprite* getShadowSkin() const { return shadowSkin.get(); }
    /// Holds the new shadow and drops the one held before.
    virtual void setShadowSkin(MZSprite* sprite) { shadowSkin = sprite; }
    /// The body, owned by the world; null before applyBodyData and after destroy.
    virtual b2Body* getBody() const { return body; }
    virtual void setBody(b2Body* value) { body = value; }

    /// Removes skin and shadow from their parents, destroys the body through the world and forgets the
    /// keeping points. A second call does nothing; a call while the world steps is refused (logged), so
    /// contact hooks must queue their removals.
    virtual void destroy();
    /// The world is about to be deleted with every body in it: forgets body and world, so that neither is
    /// touched again (a later destroy() or release takes only the pictures).
    void detachFromWorld();
    /// destroy() after `delay` seconds, counted on the skin (it pauses with the skin).
    virtual void destroyByDelay(float delay);
    /// Waits `delay` seconds, fades skin and shadow out over `fadeTime`, then destroy().
    virtual void destroyByDelay(float delay, float fadeTime);
    /// Builds the body from `bodyData` in `world`, takes the definition's values and named points and makes
    /// the pictures: the skin in `skinParent`, the shadow in `shadowParent`, both placed on the body.
    virtual void applyBodyData(MZBodyData* bodyData, b2World* world, eng::Node* skinParent,
                               eng::Node* shadowParent);
    /// Makes and places the skin, then the shadow.
    virtual void createSkin();
    /// Makes the skin (an empty sprite without an image) and adds it to the skin parent.
    virtual void createActorSkin();
    /// Makes the shadow (only with an image and a shadow length) and adds it to the shadow parent.
    virtual void createActorShadow();
    /// The per-step operation the world layer runs after every frame's physics stepping.
    virtual void update();
    /// Moves the body onto the skin (position and rotation).
    virtual void updateBody();
    /// For a non-static body: the skin, then the shadow follow the body.
    virtual void updateSkin();
    /// The skin follows the body, with the stillness counting.
    virtual void updateActorSkin();
    /// The shadow follows the body, offset along the shadow direction.
    virtual void updateActorShadow();
    /// Shows the pictures and puts the body back into the simulation (when hidden).
    virtual void show();
    /// Hides the pictures and takes the body out of the simulation (when shown).
    virtual void hide();
    /// Pauses the actions and timers of skin and shadow.
    virtual void pauseSkins();
    /// Resumes the actions and timers of skin and shadow.
    virtual void resumeSkins();
    /// Gives the skin the z-order `z` in its parent.
    virtual void reorder(int z);
    /// Breaks the body loose: its joints destroyed, no more collisions, dynamic, pushed up by 120 x its mass
    /// with a random spin.
    virtual void breakDown();
    /// Colour and opacity (0 to 255) of the shadow, now and for a shadow made later.
    virtual void setShadowColor(eng::Color3B color, float opacity);
    /// Direction of the shadow offset, degrees counter-clockwise from the x axis.
    virtual void setShadowDegree(float degrees);
    /// Stores or replaces a named point (points, relative to the body origin).
    virtual void addKeepingPoint(eng::Vec2 point, const std::string& name);
    /// Removes a named point; nothing when absent.
    virtual void removeKeepingPoint(const std::string& name);
    /// The named point; (0, 0) for a name the actor does not hold.
    virtual eng::Vec2 getKeepingPoint(const std::string& name) const;
    /// The named point in world metres.
    virtual b2Vec2 getKeepingPointInBody(const std::string& name) const;
    /// The named point in the skin parent's points.
    virtual eng::Vec2 getKeepingPointInSkin(const std::string& name) const;
    /// World position in metres of a body-local point in points.
    virtual b2Vec2 getConvertPointInBody(eng::Vec2 point) const;
    /// Position in the skin parent (points) of a body-local point; the skin position scale is not applied.
    virtual eng::Vec2 getConvertPointInSkin(eng::Vec2 point) const;

    /// Sets the defaults: skin z 0, shadow z -1, gravity and skin position scale 1, a black shadow of
    /// opacity 51 at 70 degrees. Always succeeds.
    virtual bool init();

    /// The actor a body's user data points at, or null.
    static MZActor* fromBody(const b2Body* body);
    /// The joint is about to be destroyed: the actors of its two bodies forget it (forgetJoint).
    static void forgetJointAtBothEnds(b2Joint* joint);

    /// The joint is about to be destroyed (by Box2D with a body it joins, or by another actor): a pointer
    /// to it the actor keeps is forgotten, so that it is never destroyed again. Nothing here.
    virtual void forgetJoint(b2Joint* joint);

protected:
    MZActor() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

    /// Whether the world refuses changes now (it is inside its step); logs `what` when it does.
    bool isWorldLocked(const char* what) const;

    std::string actorID;
    std::string displayID;
    std::string bodyID;
    std::string imagePath;
    float gravityScale = 0;
    float shadowLength = 0;
    float thickness = 0;
    float skinPositionScale = 0;
    int32_t bodyType = 0;
    int32_t deep = 0;
    int32_t actorSkinZ = 0;
    int32_t actorShadowZ = 0;
    bool isSkipUpdate = false;
    bool isSkipSkinRotation = false;
    bool isSkipShadowRotation = false;
    bool isSkipHolding = false;
    bool isHoldingMove = false;
    bool isHoldingRotate = false;
    bool isUseFrameCache = false;
    bool isSkinControlMode = false;
    bool isBodySleeping = false;
    bool isDestroyed = false;
    bool isHided = false;
    eng::RefPtr<MZSprite> actorSkin;
    eng::RefPtr<MZSprite> shadowSkin;
    b2Body* body = nullptr;
    float shadowOpacity = 0;
    int32_t holdMoveCount = 0;
    int32_t holdRotateCount = 0;
    eng::Vec2 anchorPoint;
    eng::Vec2 shadowDirection;
    eng::Node* skinParent = nullptr;
    eng::Node* shadowParent = nullptr;
    eng::Color3B shadowColor;
    b2World* world = nullptr;
    std::map<std::string, eng::Vec2> keepingPoints;

private:
    /// A sprite of the actor's image from the frame cache or the image file; null when it is missing.
    MZSprite* makeImageSprite() const;
    /// Removes skin and shadow from their parents (with clean-up) and lets go of them.
    void removePictures();
    /// Clears the body's user data and destroys the body through the world (unless the world steps).
    void removeBody();
};
