/*
 * Turns the parser's callbacks into one MZMapData at a time. readStart makes an empty map,
 * nodeStart fills it element by element from the attributes, and readEnd either refuses it or
 * passes it on to AppData. Faults found on the way do not stop the read: they are noted in
 * numberFault and countFault and judged at the end. The assemble key decides both the item limit
 * and the destination, so it has to be set before the read starts.
 */
#include "MapDataXMLParser.h"

#include <cstdio>

#include "AppData.h"
#include "XMLAttributes.h"
#include "engine/core/Log.h"

MapDataXMLParser* MapDataXMLParser::create() {
    return eng::createAutoreleased<MapDataXMLParser>();
}

MapDataXMLParser::~MapDataXMLParser() = default;

bool MapDataXMLParser::init() {
    return MZXMLParser::init();
}

std::string MapDataXMLParser::getLevelFileName(int level) {
    char name[32];
    // Three digits are the least, not the most: 12 gives "m_012.xml" and 1234 gives "m_1234.xml".
    // The buffer holds any int.
    std::snprintf(name, sizeof name, LEVEL_FILE_FORMAT, level);
    return name;
}

void MapDataXMLParser::readStart() {
    // A fault left from an earlier read would otherwise refuse this map too.
    numberFault.clear();
    countFault.clear();
    currentMapData = MZMapData::create();
    // The name travels with the map, so that MapLayer can still name the file in its own log
    // lines.
    if (currentMapData) currentMapData->setSourceName(currentFileName);
}

void MapDataXMLParser::readEnd() {
    // A map cut short or garbled part way holds only the items before the fault: played, it would be a
    // level with blocks missing. It is not used, as if the file were not there.
    const char* source = currentFileName.empty() ? "the map text" : currentFileName.c_str();
    // The checks form one chain, so a refused map logs a single reason: a broken read comes before
    // a bad number, and a bad number before an overfull list.
    if (!currentReadWhole && currentMapData) {
        eng::log("MapDataXMLParser: %s was not read whole; it is not used", source);
        currentMapData = nullptr;
    } else if (!numberFault.empty() && currentMapData) {
        eng::log("MapDataXMLParser: %s: %s is not a finite number; the map is not used", source,
                 numberFault.c_str());
        currentMapData = nullptr;
    } else if (!countFault.empty() && currentMapData) {
        eng::log("MapDataXMLParser: %s: more than %zu %s; the map is not used", source, mostItems(),
                 countFault.c_str());
        currentMapData = nullptr;
    }
    if (MZMapData* map = currentMapData.get()) {
        AppData* appData = AppData::getInstance();
        if (assembleKey.empty()) {
            appData->getMapDataVec().pushBack(map);
        } else {
            appData->getAssembleDataMp().insert(assembleKey, map);
        }
    }
    // Drops the parser's own reference. Until the next readStart, nodeStart ignores what it is
    // given.
    currentMapData = nullptr;
}

size_t MapDataXMLParser::mostItems() const {
    return assembleKey.empty() ? MZMapData::MAX_MAP_ITEMS : MZMapData::MAX_ASSEMBLY_ITEMS;
}

// Asked before an entry is added, so a list may reach its bound exactly. Only the next element
// after that is a fault, and it is dropped before an object is made for it.
bool MapDataXMLParser::isFull(size_t count, const char* what) {
    if (count < mostItems()) return false;
    // The rest is not kept: the map is refused at its end.
    if (countFault.empty()) countFault = what;
    return true;
}

void MapDataXMLParser::nodeStart(const std::string& name, const AttributeMap& attributes) {
    if (!currentMapData) return;
    if (name == "map") {
        readMap(attributes);
    } else if (name == "item") {
        readItem(attributes);
    } else if (name == "joint") {
        readJoint(attributes);
    } else if (name == "motion") {
        readMotion(attributes);
    }
}

float MapDataXMLParser::number(const AttributeMap& attributes, const std::string& name) {
    return xmlattr::finiteNumber(attributes, name, numberFault);
}

// Writes straight into the map, so a second `map` element replaces the size and position of the
// first, while background names it does not repeat stay.
void MapDataXMLParser::readMap(const AttributeMap& attributes) {
    MZMapData* map = currentMapData.get();
    map->setX(number(attributes, "x"));
    map->setY(number(attributes, "y"));
    map->setWidth(number(attributes, "width"));
    map->setHeight(number(attributes, "height"));
    for (const auto& [attribute, value] : attributes) {
        // Matches the first two letters only and keeps the full attribute name as the key: "bg"
        // and "bg2" match, and a bare "b" does not.
        if (attribute.compare(0, 2, "bg") == 0) map->getBgImageMp()[attribute] = value;
    }
}

void MapDataXMLParser::readItem(const AttributeMap& attributes) {
    if (isFull(currentMapData->getDisplayDataVec().size(), "items")) return;
    MZDisplayData* item = MZDisplayData::create();
    if (!item) return;
    item->setPosition(eng::Vec2(number(attributes, "x"), number(attributes, "y")));
    item->setRotation(number(attributes, "rotation"));
    item->setDeep(xmlattr::integer(attributes, "deep"));
    // IDs are stored as written, with no check for empty or repeated ones; MapLayer sorts those
    // out when it makes the actors.
    item->setDisplayID(xmlattr::text(attributes, "displayID"));
    item->setBodyID(xmlattr::text(attributes, "bodyID"));
    item->setType(xmlattr::text(attributes, "type"));
    item->setImagePath(xmlattr::text(attributes, "image"));
    currentMapData->getDisplayDataVec().pushBack(item);
}

// The fields every joint shares are read first, then those of its type. A joint of another type is
// still stored, and MapLayer::createJoint counts it but builds nothing from it, so the joint
// numbers in its log follow the order of the list.
void MapDataXMLParser::readJoint(const AttributeMap& attributes) {
    if (isFull(currentMapData->getJointDataVec().size(), "joints")) return;
    MZJointData* joint = MZJointData::create();
    if (!joint) return;
    const std::string type = xmlattr::text(attributes, "jointType");
    joint->setJointType(type);
    joint->setStartID(xmlattr::text(attributes, "startID"));
    joint->setEndID(xmlattr::text(attributes, "endID"));
    joint->setCollideConnected(xmlattr::boolean(attributes, "collideConnected"));
    joint->setBreakSecond(number(attributes, "breakSecond"));
    joint->setUseGuide(xmlattr::boolean(attributes, "useGuide"));
    joint->setGuideID(xmlattr::text(attributes, "guideID"));
    joint->setUserStartMotor(xmlattr::boolean(attributes, "userStartMotor"));
    if (type == MZJointData::TYPE_REVOLUTE) {
        // Limits stay in degrees here; createJoint turns them into radians, 90 becoming about
        // 1.57. The motor speed gets no such conversion and reaches Box2D as written.
        joint->setLowerAngle(number(attributes, "lowerAngle"));
        joint->setUpperAngle(number(attributes, "upperAngle"));
        joint->setMaxMotorTorque(number(attributes, "maxMotorTorque"));
        joint->setMotorSpeed(number(attributes, "motorSpeed"));
        joint->setEnableLimit(xmlattr::boolean(attributes, "enableLimit"));
        joint->setEnableMotor(xmlattr::boolean(attributes, "enableMotor"));
    } else if (type == MZJointData::TYPE_PRISMATIC) {
        // Translations, like the distance joint's length below, are in points; createJoint divides
        // them by PIXELS_PER_METRE.
        joint->setLowerTranslation(number(attributes, "lowerTranslation"));
        joint->setUpperTranslation(number(attributes, "upperTranslation"));
        joint->setMaxMotorForce(number(attributes, "maxMotorForce"));
        joint->setMotorSpeed(number(attributes, "motorSpeed"));
        joint->setEnableLimit(xmlattr::boolean(attributes, "enableLimit"));
        joint->setEnableMotor(xmlattr::boolean(attributes, "enableMotor"));
    } else if (type == MZJointData::TYPE_DISTANCE) {
        // A frequency of 0 makes a rigid rod in createJoint, and a higher one a spring. For larva
        // pairs that start at "tendon" or "back", createJoint replaces all three values.
        joint->setFrequencyHz(number(attributes, "frequencyHz"));
        joint->setDampingRatio(number(attributes, "dampingRatio"));
        joint->setLength(number(attributes, "length"));
    }
    currentMapData->getJointDataVec().pushBack(joint);
}

void MapDataXMLParser::readMotion(const AttributeMap& attributes) {
    if (isFull(currentMapData->getMotionDataVec().size(), "motions")) return;
    MZMotionData* motion = MZMotionData::create();
    if (!motion) return;
    motion->setDisplayID(xmlattr::text(attributes, "displayID"));
    // The track stays plain text until ActorBlockDynamic::setupBlockTrack receives it, so a bad
    // number inside it does not count as a numberFault.
    motion->setMove(xmlattr::text(attributes, "move"));
    currentMapData->getMotionDataVec().pushBack(motion);
}

// Nothing is left to do at a closing tag: nodeStart has already taken everything from the
// attributes, and the map is finished in readEnd.
void MapDataXMLParser::nodeEnd(const std::string& /*name*/) {}

void MapDataXMLParser::nodeValue(const std::string& /*name*/, const std::string& /*text*/) {}
