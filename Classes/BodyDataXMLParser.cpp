/*
 * Turns the XML reader's callbacks into MZBodyData objects and files them in the application
 * data's table. A `body` start tag opens the current body, the elements inside fill it, and its
 * end tag hands it to storeBody, the one place that decides whether it is used. Faults met on the
 * way are noted as text and do not stop the read. The calls must come in document order, because
 * fixtures and paths build on what was read just before them.
 */
#include "BodyDataXMLParser.h"

#include "AppData.h"
#include "XMLAttributes.h"
#include "engine/core/Log.h"
#include "mezarinCppLibs/physics/MZBodyLimits.h"

BodyDataXMLParser* BodyDataXMLParser::create() {
    return eng::createAutoreleased<BodyDataXMLParser>();
}

BodyDataXMLParser::~BodyDataXMLParser() = default;

bool BodyDataXMLParser::init() {
    return MZXMLParser::init();
}

void BodyDataXMLParser::readStart() {
    // Both sets describe one read, so a second read of the same file does not report its bodies as
    // doubled. The body table itself is not emptied here: bodies of an earlier read stay until one
    // of the same identifier replaces them.
    readBodyIDs.clear();
    AppData::getInstance()->getDoubledBodyIDs().clear();
}

void BodyDataXMLParser::readEnd() {
    currentBodyData = nullptr;
    currentShapeType.clear();
    // A depth left above 0 by a file cut short would make the next read skip the content of its
    // first body and take that body's end tag for a nested one.
    ignoredBodyDepth = 0;
}

void BodyDataXMLParser::nodeStart(const std::string& name, const AttributeMap& attributes) {
    if (name == "body") {
        if (currentBodyData) {
            // For body A holding body B, B raises the depth to 1, its points are skipped, its end
            // tag brings the depth back to 0, and A goes on as before.
            ++ignoredBodyDepth;
        } else {
            readBody(attributes);
        }
        return;
    }
    // Points, fixtures and paths belong to a body; outside one (or inside a misplaced one) they are ignored.
    if (!currentBodyData || ignoredBodyDepth > 0) return;
    MZBodyData* body = currentBodyData.get();
    if (name == "point") {
        body->getJointPointMp()[xmlattr::text(attributes, "name")] =
            eng::Vec2(number(attributes, "x"), number(attributes, "y"));
    } else if (name == "fixture") {
        // A body of more fixtures than Box2D's pair buffer takes is refused at its end; the rest of it is
        // not kept.
        if (static_cast<int>(body->getFixtureDataVec().size()) >= mzlimits::MAX_FIXTURES) {
            if (sizeFault.empty())
                sizeFault = "more than " + std::to_string(mzlimits::MAX_FIXTURES) + " fixtures";
            // With no shape kind, readPath drops the paths of the refused fixture; otherwise they
            // would be added to the last fixture that was accepted.
            currentShapeType.clear();
            return;
        }
        currentShapeType = xmlattr::text(attributes, "shape");
        body->addFixture();
        body->setFixtureDensity(number(attributes, "density"), number(attributes, "friction"),
                                number(attributes, "restitution"));
        body->setFixtureSensor(xmlattr::boolean(attributes, "isSensor"));
    } else if (name == "path") {
        readPath(attributes);
    }
}

void BodyDataXMLParser::readBody(const AttributeMap& attributes) {
    MZBodyData* body = MZBodyData::create();
    // Without a new body the current one stays null, so the elements up to the end tag are skipped
    // as if they stood outside a body.
    if (!body) return;
    currentBodyData = body;
    currentShapeType.clear();
    // nodeEnd leaves both faults standing, so they are cleared here; otherwise one bad body would
    // spoil the next.
    numberFault.clear();
    sizeFault.clear();
    body->setBodyID(xmlattr::text(attributes, "bodyID"));
    body->setImagePath(xmlattr::text(attributes, "image"));
    // Anything but exactly "dynamic", a missing type included, makes a static body.
    body->setBodyType(xmlattr::text(attributes, "type") == "dynamic" ? b2_dynamicBody : b2_staticBody);
    body->setAngularDamping(number(attributes, "angularDamping"));
    body->setLinearDamping(number(attributes, "linearDamping"));
    body->setShadowLength(number(attributes, "shadowLength"));
    body->setThickness(number(attributes, "thickness"));
    body->setGravityScale(number(attributes, "gravityScale"));
    body->setAllowSleep(xmlattr::boolean(attributes, "allowSleep"));
    body->setFixedRotation(xmlattr::boolean(attributes, "fixedRotation"));
    body->setBullet(xmlattr::boolean(attributes, "bullet"));
    body->setAnchorPoint(eng::Vec2(number(attributes, "anchorX"), number(attributes, "anchorY")));
}

float BodyDataXMLParser::number(const AttributeMap& attributes, const std::string& name) {
    return xmlattr::finiteNumber(attributes, name, numberFault);
}

void BodyDataXMLParser::readPath(const AttributeMap& attributes) {
    MZBodyData* body = currentBodyData.get();
    if (currentShapeType.empty() || body->getFixtureDataVec().empty()) return;
    // No shape Box2D builds has more points than a chain of the most links.
    if (static_cast<int>(body->getFixtureDataVec().back()->getShapeDataVec().size()) >
        mzlimits::MAX_FIXTURES) {
        // The size is tested before the point is added: with a limit of 64, a fixture holding 64
        // points still takes a 65th, and the 66th is refused.
        if (sizeFault.empty())
            sizeFault = "a fixture of more than " + std::to_string(mzlimits::MAX_FIXTURES + 1) + " points";
        return;
    }
    // The coordinates are read before the shape is looked at, so a bad x or y refuses the body
    // even when the shape kind is unknown.
    const eng::Vec2 point(number(attributes, "x"), number(attributes, "y"));
    if (currentShapeType == "polygon") {
        body->addShapeAsPolygonToPoint(point);
    } else if (currentShapeType == "edge") {
        const std::string mode = xmlattr::text(attributes, "mode");
        if (mode == "anchor") {
            body->addShapeAsEdgeToAnchorPoint(point);
        } else if (mode == "control") {
            body->addShapeAsEdgeToControlPoint(point);
        }
    } else if (currentShapeType == "circle") {
        body->setShapeAsCircle(number(attributes, "radius"), point);
    } else if (currentShapeType == "box") {
        body->setShapeAsBox(eng::Size(number(attributes, "width"), number(attributes, "height")),
                            number(attributes, "angle"), point);
    }
}

void BodyDataXMLParser::nodeEnd(const std::string& name) {
    if (name != "body") return;
    if (ignoredBodyDepth > 0) {
        --ignoredBodyDepth;
        return;
    }
    if (!currentBodyData) return;  // a stray end tag
    // Storing comes before the reset, which gives up this reader's own hold on the body.
    storeBody(currentBodyData.get());
    currentBodyData = nullptr;
    currentShapeType.clear();
}

void BodyDataXMLParser::storeBody(MZBodyData* body) {
    const char* file = currentFileName.empty() ? "the body text" : currentFileName.c_str();
    const std::string& id = body->getBodyID();
    std::string fault;
    // With both kinds of fault, the number is the one reported.
    if (!numberFault.empty()) {
        fault = numberFault + " is not a finite number";
    } else {
        fault = sizeFault;
    }
    // Two bodies of one identifier: the later one is the one in the table; which of the two a level meant
    // cannot be told, so the level check refuses every level that names it.
    eng::RefHashMap<MZBodyData>& table = AppData::getInstance()->getBodyDataMp();
    // The identifier is recorded before the fault is looked at, so a body that is refused still
    // counts as met.
    if (!readBodyIDs.insert(id).second) {
        eng::log(
            "BodyDataXMLParser: %s: body \"%s\" is defined twice; the later one is kept, and no level "
            "that names it is built",
            file, id.c_str());
        AppData::getInstance()->getDoubledBodyIDs().insert(id);
    }
    if (!fault.empty()) {
        eng::log("BodyDataXMLParser: %s: body \"%s\": %s; the body is not used", file, id.c_str(),
                 fault.c_str());
        return;
    }
    table.insert(id, body);
}

void BodyDataXMLParser::nodeValue(const std::string& /*name*/, const std::string& /*text*/) {}
