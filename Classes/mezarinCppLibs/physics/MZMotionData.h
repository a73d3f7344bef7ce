#pragma once
// The track of one moving block of a level map.
#include <string>

#include "engine/core/Ref.h"

class MZMotionData : public eng::Ref {
public:
    /// A new autoreleased motion with empty values, or null.
    static MZMotionData* create();

    MZMotionData() = default;
    ~MZMotionData() override;

    /// Display identifier of the moving block.
    virtual const std::string& getDisplayID() const { return displayID; }
    virtual void setDisplayID(const std::string& value) { displayID = value; }
    /// The track: whole cell offsets "x,y" joined by "|" (the moving block parses it).
    virtual const std::string& getMove() const { return move; }
    virtual void setMove(const std::string& value) { move = value; }

    /// Sets nothing; always succeeds.
    virtual bool init();

protected:
    std::string displayID;
    std::string move;
};
