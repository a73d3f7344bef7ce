// MapLayer: the checks a map passes before anything of it is built. Box2D stops the process on values it
// cannot take (limits out of order, a body without rotational inertia), values far beyond a level's own
// turn its world into non-numbers, and counts without end take the broad phase past its buffers; a level
// without a finish, or with two larvae, cannot be won. Each refusal is one line naming the map and the item.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AppData.h"
#include "MapLayer.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "mezarinCppLibs/physics/MZBodyCheck.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/physics/MZBodyLimits.h"
#include "mezarinCppLibs/physics/MZDisplayData.h"
#include "mezarinCppLibs/physics/MZJointData.h"
#include "mezarinCppLibs/physics/MZMapData.h"
#include "mezarinCppLibs/utils/MZStringUtils.h"

using mzlimits::within;

namespace {

// The body identifier of every item by display ID (the last item of an ID, as the actor table keeps it).
using ItemBodies = std::map<std::string, std::string>;

bool hasPrefix(const std::string& text, const char* prefix) {
    return MZStringUtils::hasPrefix(text, prefix);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string countFault(MZMapData* data, size_t most, const char* what) {
    const size_t items = data->getDisplayDataVec().size();
    const size_t joints = data->getJointDataVec().size();
    const size_t motions = data->getMotionDataVec().size();
    if (items > most) return std::to_string(items) + " " + what + " (at most " + std::to_string(most) + ")";
    if (joints > most) return std::to_string(joints) + " joints (at most " + std::to_string(most) + ")";
    if (motions > most) return std::to_string(motions) + " motions (at most " + std::to_string(most) + ")";
    return "";
}

// An image a content file names is looked up inside the resource folders, like every other resource.
std::string imageFault(const std::string& image) {
    if (image.empty() || eng::FileUtils::isResourceName(image)) return "";
    return "names its image \"" + image + "\" outside the resource folders";
}

// The fault of the body an item names, each body looked at once.
std::string bodyFault(const std::string& bodyID, const std::string& user, std::set<std::string>& seen) {
    if (!seen.insert(bodyID).second) return "";
    if (AppData::getInstance()->getDoubledBodyIDs().count(bodyID))
        return "body \"" + bodyID + "\" of " + user + " is defined twice in the body file";
    MZBodyData* definition = AppData::getInstance()->getBodyDataMp().at(bodyID);
    if (!definition) return "";  // told by the check of missing bodies
    if (const std::string image = imageFault(definition->getImagePath()); !image.empty())
        return "body \"" + bodyID + "\" of " + user + " " + image;
    const std::string fault = MZBodyCheck::findFault(*definition);
    if (fault.empty()) return "";
    return "body \"" + bodyID + "\" of " + user + " has " + fault;
}

std::string itemFault(MZMapData* data) {
    std::set<std::string> seenBodies;
    // The layer makes the legs' move sensors from a body of the file too.
    const std::string sensorFault = bodyFault("sensorBodyMove", "the move sensors", seenBodies);
    if (!sensorFault.empty()) return sensorFault;
    int heads = 0, tails = 0, finishes = 0;
    for (MZDisplayData* item : data->getDisplayDataVec()) {
        if (item->getType() == MZDisplayData::TYPE_GUIDE) {
            if (const std::string image = imageFault(item->getImagePath()); !image.empty())
                return "guide \"" + item->getDisplayID() + "\" " + image;
            continue;
        }
        const eng::Vec2 p = item->getPosition();
        if (!within(p.x, -MapLayer::MAX_ITEM_COORDINATE, MapLayer::MAX_ITEM_COORDINATE) ||
            !within(p.y, -MapLayer::MAX_ITEM_COORDINATE, MapLayer::MAX_ITEM_COORDINATE)) {
            return "item \"" + item->getDisplayID() + "\" at (" + number(p.x) + ", " + number(p.y) +
                   ") lies outside the level's bounds";
        }
        const std::string& bodyID = item->getBodyID();
        const std::string fault = bodyFault(bodyID, "item \"" + item->getDisplayID() + "\"", seenBodies);
        if (!fault.empty()) return fault;
        heads += hasPrefix(bodyID, "larvaHead");
        tails += hasPrefix(bodyID, "larvaTail");
        finishes += hasPrefix(bodyID, "blockFinish");
    }
    // A second larva would silently become the player's; with no finish the level never ends.
    if (heads > 1 || tails > 1) {
        return "two larvae (" + std::to_string(heads) + " heads, " + std::to_string(tails) +
               " tails); a level has one";
    }
    if (finishes == 0) return "no finish block; the level could not be won";
    return "";
}

std::string jointValueFault(MZJointData* joint, const std::string& startBody, bool larvaPair);
std::string motorFault(double speed, double most);

std::string jointFault(MZMapData* data) {
    ItemBodies bodies;
    for (MZDisplayData* item : data->getDisplayDataVec()) bodies[item->getDisplayID()] = item->getBodyID();
    auto bodyOf = [&bodies](const std::string& end) {
        const std::vector<std::string> pieces = MZStringUtils::getSplitVector(end, ".");
        auto found = pieces.empty() ? bodies.end() : bodies.find(pieces[0]);
        return found == bodies.end() ? std::string() : found->second;
    };
    size_t number = 0;
    for (MZJointData* joint : data->getJointDataVec()) {
        number += 1;
        const std::string start = bodyOf(joint->getStartID());
        const bool larvaPair = hasPrefix(start, "larva") && hasPrefix(bodyOf(joint->getEndID()), "larva");
        const std::string fault = jointValueFault(joint, start, larvaPair);
        if (!fault.empty()) {
            return "joint " + std::to_string(number) + " (" + joint->getJointType() + " " +
                   joint->getStartID() + " -> " + joint->getEndID() + ") has " + fault;
        }
    }
    return "";
}

// The larva's springs between two of its parts, whose length and frequency the map sets itself.
bool isLarvaSpring(const std::string& startID) {
    const std::vector<std::string> pieces = MZStringUtils::getSplitVector(startID, ".");
    return pieces.size() > 1 && (pieces[1] == "tendon" || pieces[1] == "back");
}

std::string jointValueFault(MZJointData* joint, const std::string& startBody, bool larvaPair) {
    const std::string& type = joint->getJointType();
    if (type == MZJointData::TYPE_REVOLUTE) {
        // A bomb's count and a spike's phase ride on revolute entries.
        if (hasPrefix(startBody, "blockBomb")) {
            const double count = std::trunc(static_cast<double>(joint->getBreakSecond()));
            if (hasPrefix(startBody, "blockBombA") && !within(count, 1, MapLayer::MAX_BOMB_COUNT))
                return "a bomb count of " + number(count) + " (1 to " + number(MapLayer::MAX_BOMB_COUNT) +
                       ")";
            return "";
        }
        if (hasPrefix(startBody, "spike")) {
            const double phase = std::round(static_cast<double>(joint->getBreakSecond()));
            if (!within(phase, -MapLayer::MAX_SPIKE_PHASE, MapLayer::MAX_SPIKE_PHASE))
                return "a spike phase of " + number(phase) + " (within " + number(MapLayer::MAX_SPIKE_PHASE) +
                       ")";
            return "";
        }
        // The larva's own joints get their limits from the parts' angles.
        if (joint->getEnableLimit() && !larvaPair && !(joint->getLowerAngle() <= joint->getUpperAngle()))
            return "a lower angle above its upper";
        if (joint->getEnableMotor()) return motorFault(joint->getMotorSpeed(), joint->getMaxMotorTorque());
    } else if (type == MZJointData::TYPE_PRISMATIC) {
        // Box2D takes the translation limits whether they are on or not, and stops on them out of order.
        const double lower = joint->getLowerTranslation();
        const double upper = joint->getUpperTranslation();
        if (!within(lower, -MapLayer::MAX_JOINT_LENGTH, MapLayer::MAX_JOINT_LENGTH) ||
            !within(upper, -MapLayer::MAX_JOINT_LENGTH, MapLayer::MAX_JOINT_LENGTH))
            return "a translation limit beyond " + number(MapLayer::MAX_JOINT_LENGTH);
        if (!(lower <= upper)) return "a lower translation above its upper";
        if (joint->getEnableMotor()) return motorFault(joint->getMotorSpeed(), joint->getMaxMotorForce());
    } else if (type == MZJointData::TYPE_DISTANCE && !(larvaPair && isLarvaSpring(joint->getStartID()))) {
        if (!within(joint->getLength(), 0, MapLayer::MAX_JOINT_LENGTH))
            return "a length of " + number(joint->getLength());
        if (!within(joint->getFrequencyHz(), 0, MapLayer::MAX_SPRING_FREQUENCY))
            return "a spring of " + number(joint->getFrequencyHz()) + " Hz";
        if (!within(joint->getDampingRatio(), 0, MapLayer::MAX_DAMPING_RATIO))
            return "a damping ratio of " + number(joint->getDampingRatio());
    }
    return "";
}

std::string motorFault(double speed, double most) {
    if (!within(speed, -MapLayer::MAX_MOTOR_SPEED, MapLayer::MAX_MOTOR_SPEED))
        return "a motor speed of " + number(speed);
    if (!within(most, 0, MapLayer::MAX_MOTOR_FORCE)) return "a motor force or torque of " + number(most);
    return "";
}

std::string debrisPieceFault(MZDisplayData* piece, std::set<std::string>& seenBodies);

// The bomb debris of a map with bombs; `name` names the assembly.
std::string assemblyFault(MZMapData* data, MZMapData* assembly, const std::string& name) {
    bool bombs = false;
    for (MZDisplayData* item : data->getDisplayDataVec())
        bombs = bombs || hasPrefix(item->getBodyID(), "blockBombA");
    if (!bombs || !assembly) return "";
    std::string fault = countFault(assembly, MZMapData::MAX_ASSEMBLY_ITEMS, "debris pieces");
    if (!fault.empty()) return "the bomb's debris " + name + " holds " + fault;
    std::set<std::string> seenBodies;
    for (MZDisplayData* piece : assembly->getDisplayDataVec()) {
        if (piece->getType() == MZDisplayData::TYPE_GUIDE) continue;
        fault = debrisPieceFault(piece, seenBodies);
        if (!fault.empty()) return "the bomb's debris " + name + ": " + fault;
    }
    return "";
}

std::string debrisPieceFault(MZDisplayData* piece, std::set<std::string>& seenBodies) {
    const std::string& bodyID = piece->getBodyID();
    const std::string what = "piece \"" + piece->getDisplayID() + "\" (" + bodyID + ")";
    // Debris only flies: a piece that were a larva part, a sensor, a finish, a bomb or any block the tick
    // moves would join the lists the rules work on.
    for (const char* rule : {"larva", "sensor", "blockFinish", "blockDynamic", "blockBombA", "spike"}) {
        if (hasPrefix(bodyID, rule)) return what + " is not a plain block; debris is debris only";
    }
    const eng::Vec2 p = piece->getPosition();
    if (!mzlimits::withinReach(p.x, p.y))
        return what + " lies beyond " + number(mzlimits::MAX_REACH) + " of the bomb";
    if (AppData::getInstance()->getDoubledBodyIDs().count(bodyID))
        return what + " is defined twice in the body file";
    MZBodyData* definition = AppData::getInstance()->getBodyDataMp().at(bodyID);
    if (!definition || !seenBodies.insert(bodyID).second) return "";
    for (MZFixtureData* fixture : definition->getFixtureDataVec()) {
        if (fixture->getIsSensor()) return what + " has a sensor; debris is debris only";
    }
    if (const std::string image = imageFault(definition->getImagePath()); !image.empty())
        return what + " " + image;
    const std::string fault = MZBodyCheck::findFault(*definition);
    return fault.empty() ? "" : what + " has " + fault;
}

}  // namespace

bool MapLayer::refuseMap(MZMapData* data, const std::string& fault) {
    if (fault.empty()) return false;
    eng::log("MapLayer: %s: %s; the level is not built", mapName(data).c_str(), fault.c_str());
    return true;
}

bool MapLayer::isBuildableMap(MZMapData* data) {
    if (refuseMap(data, countFault(data, MZMapData::MAX_MAP_ITEMS, "items"))) return false;
    if (refuseMap(data, itemFault(data))) return false;
    if (refuseMap(data, jointFault(data))) return false;
    MZMapData* assembly = AppData::getInstance()->getAssembleDataMp().at(AppData::BOMB_ASSEMBLE_KEY);
    return !refuseMap(data, assemblyFault(data, assembly, mapName(assembly)));
}
