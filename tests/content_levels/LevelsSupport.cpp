/*
 * Flattens an XML file into one vector of elements: the parser calls a delegator, which keeps a
 * stack of open elements to work out each one's depth and parent. Lookups then scan that vector
 * from the front. The pointers they return point into the Document, so they hold only while it
 * lives and its vector is unchanged.
 */
#include "LevelsSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/io/SAXParser.h"

namespace levels_test {

std::string Element::get(const std::string& key) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? "" : it->second;
}

double Element::num(const std::string& key) const {
    // atof gives 0 for a missing attribute as well as for text that is not a number, so ask has()
    // where the difference matters.
    return std::atof(get(key).c_str());
}

std::vector<const Element*> Document::all(const std::string& name) const {
    std::vector<const Element*> out;
    for (const Element& e : elements)
        if (e.name == name) out.push_back(&e);
    return out;
}

const Element* Document::find(const std::string& name, const std::string& key,
                              const std::string& value) const {
    for (const Element& e : elements)
        if (e.name == name && e.get(key) == value) return &e;
    return nullptr;
}

namespace {

class Collector : public eng::SAXDelegator {
public:
    explicit Collector(Document* doc) : doc_(doc) {}
    void startElement(const std::string& name, const eng::SAXAttributes& attrs) override {
        Element e;
        e.name = name;
        e.depth = static_cast<int>(open_.size());
        e.parent = open_.empty() ? -1 : open_.back();
        for (const auto& [k, v] : attrs) {
            e.attrs[k] = v;
            e.attrOrder.push_back(k);
        }
        // Taken before the push, the size is the index e is about to get: a root gets index 0, and
        // its first child then has parent 0 and depth 1.
        open_.push_back(static_cast<int>(doc_->elements.size()));
        doc_->elements.push_back(std::move(e));
    }
    void endElement(const std::string&) override {
        if (!open_.empty()) open_.pop_back();
    }
    void textHandler(const char*, int) override {}

private:
    Document* doc_;
    std::vector<int> open_;
};

}  // namespace

Document readXml(const std::string& path) {
    Document doc;
    Collector c(&doc);
    eng::SAXParser parser;
    parser.setDelegator(&c);
    doc.ok = parser.parse(path);
    return doc;
}

std::string resourceRoot() {
    return std::string(WRIMBLE_RESOURCE_ROOT) + "/";
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

}  // namespace levels_test
