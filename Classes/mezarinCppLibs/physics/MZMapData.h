#pragma once
// One level map in memory: the level area and its items, joints and motions in file order.
//
// The map holds a reference to each entry of its three lists; releasing the map releases them, and an entry
// that someone else also holds lives on. The model holds values only and checks nothing.
#include <cstddef>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefVector.h"
#include "mezarinCppLibs/physics/MZBodyLimits.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMotionData.h"

class MZMapData : public eng::Ref {
public:
    /// The most items (and joints, and motions) of a level map and of an assembly: a level that fits the
    /// screen holds well under 100 blocks, and thousands take Box2D's broad phase past its buffers.
    static constexpr size_t MAX_MAP_ITEMS = 1000;
    static constexpr size_t MAX_ASSEMBLY_ITEMS = mzlimits::MAX_DEBRIS_PIECES;

    /// A new autoreleased, empty map, or null.
    static MZMapData* create();

    MZMapData() = default;
    /// Releases the items, joints and motions.
    ~MZMapData() override;

    /// From the map element.
    virtual float getX() const { return x; }
    virtual void setX(float value) { x = value; }
    /// From the map element.
    virtual float getY() const { return y; }
    virtual void setY(float value) { y = value; }
    /// Width of the level area in points.
    virtual float getWidth() const { return width; }
    virtual void setWidth(float value) { width = value; }
    /// Height of the level area in points.
    virtual float getHeight() const { return height; }
    virtual void setHeight(float value) { height = value; }
    /// The items in file order; the vector itself.
    virtual eng::RefVector<MZDisplayData>& getDisplayDataVec() { return displayDataVec; }
    /// The joints in file order; the vector itself.
    virtual eng::RefVector<MZJointData>& getJointDataVec() { return jointDataVec; }
    /// The motions in file order; the vector itself.
    virtual eng::RefVector<MZMotionData>& getMotionDataVec() { return motionDataVec; }
    /// Every attribute of the map element whose name begins with "bg", name to value; the map itself.
    virtual std::map<std::string, std::string>& getBgImageMp() { return bgImageMp; }
    /// The file the map was read from, as it was asked for; empty for a map made in memory. Log lines
    /// about the map name it.
    const std::string& getSourceName() const { return sourceName; }
    void setSourceName(const std::string& value) { sourceName = value; }

    /// Sets nothing; always succeeds.
    virtual bool init();

protected:
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    eng::RefVector<MZDisplayData> displayDataVec;
    eng::RefVector<MZJointData> jointDataVec;
    eng::RefVector<MZMotionData> motionDataVec;
    std::map<std::string, std::string> bgImageMp;
    std::string sourceName;
};
