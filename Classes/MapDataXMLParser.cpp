#include "MapDataXMLParser.h"

#include <cstdio>

#include "AppData.h"
#include "XMLAttributes.h"

MapDataXMLParser* MapDataXMLParser::create() {
    return eng::createAutoreleased<MapDataXMLParser>();
}

MapDataXMLParser::~MapDataXMLParser() = default;

bool MapDataXMLParser::init() {
    return MZXMLParser::init();
}

std::string MapDataXMLParser::getLevelFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, LEVEL_FILE_FORMAT, level);
    return name;
}

void MapDataXMLParser::readStart() {
    currentMapData = MZMapData::create();
    if (currentMapData) currentMapData->setSourceName(currentFileName);
}

void MapDataXMLParser::readEnd() {
    if (MZMapData* map = currentMapData.get()) {
        AppData* appData = AppData::getInstance();
        if (assembleKey.empty()) {
            appData->getMapDataVec().pushBack(map);
        } else {
            appData->getAssembleDataMp().insert(assembleKey, map);
        }
    }
    currentMapData = nullptr;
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

void MapDataXMLParser::readMap(const AttributeMap& attributes) {
    MZMapData* map = currentMapData.get();
    map->setX(xmlattr::number(attributes, "x"));
    map->setY(xmlattr::number(attributes, "y"));
    map->setWidth(xmlattr::number(attributes, "width"));
    map->setHeight(xmlattr::number(attributes, "height"));
    for (const auto& [attribute, value] : attributes) {
        if (attribute.compare(0, 2, "bg") == 0) map->getBgImageMp()[attribute] = value;
    }
}

void MapDataXMLParser::readItem(const AttributeMap& attributes) {
    MZDisplayData* item = MZDisplayData::create();
    if (!item) return;
    item->setPosition(eng::Vec2(xmlattr::number(attributes, "x"), xmlattr::number(attributes, "y")));
    item->setRotation(xmlattr::number(attributes, "rotation"));
    item->setDeep(xmlattr::integer(attributes, "deep"));
    item->setDisplayID(xmlattr::text(attributes, "displayID"));
    item->setBodyID(xmlattr::text(attributes, "bodyID"));
    item->setType(xmlattr::text(attributes, "type"));
    item->setImagePath(xmlattr::text(attributes, "image"));
    currentMapData->getDisplayDataVec().pushBack(item);
}

void MapDataXMLParser::readJoint(const AttributeMap& attributes) {
    MZJointData* joint = MZJointData::create();
    if (!joint) return;
    const std::string type = xmlattr::text(attributes, "jointType");
    joint->setJointType(type);
    joint->setStartID(xmlattr::text(attributes, "startID"));
    joint->setEndID(xmlattr::text(attributes, "endID"));
    joint->setCollideConnected(xmlattr::boolean(attributes, "collideConnected"));
    joint->setBreakSecond(xmlattr::number(attributes, "breakSecond"));
    joint->setUseGuide(xmlattr::boolean(attributes, "useGuide"));
    joint->setGuideID(xmlattr::text(attributes, "guideID"));
    joint->setUserStartMotor(xmlattr::boolean(attributes, "userStartMotor"));
    if (type == MZJointData::TYPE_REVOLUTE) {
        joint->setLowerAngle(xmlattr::number(attributes, "lowerAngle"));
        joint->setUpperAngle(xmlattr::number(attributes, "upperAngle"));
        joint->setMaxMotorTorque(xmlattr::number(attributes, "maxMotorTorque"));
        joint->setMotorSpeed(xmlattr::number(attributes, "motorSpeed"));
        joint->setEnableLimit(xmlattr::boolean(attributes, "enableLimit"));
        joint->setEnableMotor(xmlattr::boolean(attributes, "enableMotor"));
    } else if (type == MZJointData::TYPE_PRISMATIC) {
        joint->setLowerTranslation(xmlattr::number(attributes, "lowerTranslation"));
        joint->setUpperTranslation(xmlattr::number(attributes, "upperTranslation"));
        joint->setMaxMotorForce(xmlattr::number(attributes, "maxMotorForce"));
        joint->setMotorSpeed(xmlattr::number(attributes, "motorSpeed"));
        joint->setEnableLimit(xmlattr::boolean(attributes, "enableLimit"));
        joint->setEnableMotor(xmlattr::boolean(attributes, "enableMotor"));
    } else if (type == MZJointData::TYPE_DISTANCE) {
        joint->setFrequencyHz(xmlattr::number(attributes, "frequencyHz"));
        joint->setDampingRatio(xmlattr::number(attributes, "dampingRatio"));
        joint->setLength(xmlattr::number(attributes, "length"));
    }
    currentMapData->getJointDataVec().pushBack(joint);
}

void MapDataXMLParser::readMotion(const AttributeMap& attributes) {
    MZMotionData* motion = MZMotionData::create();
    if (!motion) return;
    motion->setDisplayID(xmlattr::text(attributes, "displayID"));
    motion->setMove(xmlattr::text(attributes, "move"));
    currentMapData->getMotionDataVec().pushBack(motion);
}

void MapDataXMLParser::nodeEnd(const std::string& /*name*/) {}

void MapDataXMLParser::nodeValue(const std::string& /*name*/, const std::string& /*text*/) {}
