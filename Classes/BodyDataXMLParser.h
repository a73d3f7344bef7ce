#pragma once
// Reads the body definition file ("bodyData.xml") into the application data's body definition table.
//
// Every `body` element becomes one MZBodyData, stored under its body identifier when its end tag is read.
// Inside a body, `point` elements name points, `fixture` elements add fixtures and `path` elements
// describe the shape of the last fixture, read by the fixture's `shape` kind. Every setter runs for every
// element, so a missing attribute gives 0, false or "" rather than the definition's own default. Other
// elements and text are ignored. A body holding a number that is not finite ("nan", "inf", "1e39"), one of
// more fixtures than a body can have (64) or a fixture of more points than any shape takes is not stored,
// with one line that names the file and the body; of two bodies with one identifier the later one is stored
// (with a line). Whether the values of a stored body can be built is checked by the level that uses it
// (MZBodyCheck).
#include <set>
#include <string>

#include "engine/core/RefPtr.h"
#include "mezarinCppLibs/physics/MZBodyData.h"
#include "mezarinCppLibs/xml/MZXMLParser.h"

class BodyDataXMLParser : public MZXMLParser {
public:
    /// The file the game's bodies are defined in.
    static constexpr const char* FILE_NAME = "bodyData.xml";

    /// A new reader with no current body (autoreleased).
    static BodyDataXMLParser* create();

    BodyDataXMLParser() = default;
    ~BodyDataXMLParser() override;

    /// Does nothing.
    void readStart() override;
    /// Drops a body whose end tag never came (a file cut short).
    void readEnd() override;
    /// Reads the `body`, `point`, `fixture` and `path` elements.
    void nodeStart(const std::string& name, const AttributeMap& attributes) override;
    /// At the end of a `body`, stores it in the application data's body definition table.
    void nodeEnd(const std::string& name) override;
    /// Does nothing: text between tags is not part of the format.
    void nodeValue(const std::string& name, const std::string& text) override;

    /// Always succeeds.
    bool init() override;

protected:
    /// The body being read; null outside a `body` element.
    eng::RefPtr<MZBodyData> currentBodyData;
    /// The `shape` of the last fixture read; decides how `path` elements are read.
    std::string currentShapeType;

private:
    // An attribute as a finite number; another value reads 0 and is noted in numberFault.
    float number(const AttributeMap& attributes, const std::string& name);
    void readBody(const AttributeMap& attributes);
    void readPath(const AttributeMap& attributes);
    // Stores the body just read, unless it holds a fault or its identifier was read before: each refusal
    // is one line.
    void storeBody(MZBodyData* body);

    // Depth of `body` elements found inside a body; such misplaced bodies are ignored with their content.
    int ignoredBodyDepth = 0;
    // The first number of the body being read that was not finite (name="value"), or "": such a body is
    // not stored.
    std::string numberFault;
    // More fixtures or points than a body can have, or "".
    std::string sizeFault;
    // The identifiers of the bodies this read has met.
    std::set<std::string> readBodyIDs;
};
