#pragma once
// One item of a level map: a physics body to build from a body definition, or a picture-only guide.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class MZDisplayData : public eng::Ref {
public:
    /// The item type of a picture without a body.
    static constexpr const char* TYPE_GUIDE = "guide";

    /// A new autoreleased item with every value zero or empty, or null.
    static MZDisplayData* create();

    MZDisplayData() = default;
    ~MZDisplayData() override;

    /// Place of the item in the level, in points.
    virtual eng::Vec2 getPosition() const { return position; }
    virtual void setPosition(eng::Vec2 value) { position = value; }
    /// Depth value handed to the body definition.
    virtual int32_t getDeep() const { return deep; }
    virtual void setDeep(int32_t value) { deep = value; }
    /// Rotation in degrees.
    virtual float getRotation() const { return rotation; }
    virtual void setRotation(float value) { rotation = value; }
    /// Identifier of the item, named by joints and motions.
    virtual const std::string& getDisplayID() const { return displayID; }
    virtual void setDisplayID(const std::string& value) { displayID = value; }
    /// Key of the body definition the item is built from.
    virtual const std::string& getBodyID() const { return bodyID; }
    virtual void setBodyID(const std::string& value) { bodyID = value; }
    /// "guide" for a picture-only item; anything else is built as an actor.
    virtual const std::string& getType() const { return type; }
    virtual void setType(const std::string& value) { type = value; }
    /// Picture of a guide item.
    virtual const std::string& getImagePath() const { return imagePath; }
    virtual void setImagePath(const std::string& value) { imagePath = value; }

    /// Sets nothing; always succeeds.
    virtual bool init();

protected:
    eng::Vec2 position;
    int32_t deep = 0;
    float rotation = 0;
    std::string displayID;
    std::string bodyID;
    std::string type;
    std::string imagePath;
};
