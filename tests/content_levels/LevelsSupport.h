// Helpers of the level and body content tests: a whole XML file read into a flat list of elements through the
// engine's SAX reader. Temporary folders, whole files and running the generators come from tests/support.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace levels_test {

// One element as the game's readers see it: its name, its attributes and how deep it stands.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<std::string> attrOrder;  // attribute names in document order
    int depth = 0;                       // 0 = the document's root
    int parent = -1;                     // index of the enclosing element, -1 for the root

    // The attribute's text, or "" when missing (as the readers take it).
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const { return attrs.count(key) != 0; }
    double num(const std::string& key) const;
};

struct Document {
    bool ok = false;  // well-formed and read to the end
    std::vector<Element> elements;

    // Every element of that name, in document order.
    std::vector<const Element*> all(const std::string& name) const;
    // The one element of that name with attribute key == value, or null.
    const Element* find(const std::string& name, const std::string& key, const std::string& value) const;
};

// Reads a file with eng::SAXParser.
Document readXml(const std::string& path);

// Folder of the build's resources (the resource root), with a trailing '/'.
std::string resourceRoot();

bool exists(const std::string& path);

}  // namespace levels_test
