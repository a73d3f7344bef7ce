/*
 * Turns SAX callbacks into overridable events and passes them to registered listeners. Both parse
 * functions go through read, which brackets the parse with readStart and readEnd; in between, the
 * engine parser calls back into this object. Listeners have to be added before parsing starts to
 * see the whole document, and they stay registered for a later parse. An override that does not
 * call the base version keeps its event from the listeners.
 */
#include "mezarinCppLibs/xml/MZXMLParser.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {

// Calls every listener of a list; the list is copied first, so a listener may add listeners meanwhile.
template <class Listener, class... Args>
void notify(const std::vector<Listener>& listeners, const Args&... args) {
    // Appending to the vector while iterating could reallocate it and invalidate the iterators. A
    // listener added during an event is therefore first called at the next one. Empty functions
    // are skipped below, since calling one throws.
    std::vector<Listener> snapshot = listeners;
    for (const Listener& listener : snapshot)
        if (listener) listener(args...);
}

}  // namespace

MZXMLParser* MZXMLParser::create() {
    return eng::createAutoreleased<MZXMLParser>();
}

MZXMLParser::~MZXMLParser() {
    readStartListenerVec.clear();
    readEndListenerVec.clear();
    nodeStartListenerVec.clear();
    nodeEndListenerVec.clear();
    nodeValueListenerVec.clear();
}

bool MZXMLParser::init() {
    return true;
}

void MZXMLParser::readStart() {
    notify(readStartListenerVec);
}

void MZXMLParser::readEnd() {
    notify(readEndListenerVec);
}

void MZXMLParser::nodeStart(const std::string& name, const AttributeMap& attributes) {
    notify(nodeStartListenerVec, name, attributes);
}

void MZXMLParser::nodeEnd(const std::string& name) {
    notify(nodeEndListenerVec, name);
}

void MZXMLParser::nodeValue(const std::string& name, const std::string& text) {
    notify(nodeValueListenerVec, name, text);
}

void MZXMLParser::startElement(const std::string& name, const eng::SAXAttributes& attrs) {
    // Stored before the event so that nodeStart overrides and later text see it. endElement does
    // not restore the parent's name: in <a><b/>x</a> the text x is reported under b.
    currentNodeName = name;
    AttributeMap attributes;
    for (const auto& [key, value] : attrs) attributes[key] = value;  // a repeated name: the later value wins
    nodeStart(currentNodeName, attributes);
}

void MZXMLParser::endElement(const std::string& name) {
    nodeEnd(name);
}

void MZXMLParser::textHandler(const char* text, int len) {
    // The length, not a terminator, marks the end of the text. Null or zero-length input becomes
    // an empty piece, which the next test drops.
    std::string piece = text && len > 0 ? std::string(text, static_cast<size_t>(len)) : std::string();
    // Only the decision looks at blanks; text that passes is delivered untrimmed, with its
    // surrounding spaces and line feeds.
    if (piece.find_first_not_of(" \n\t") == std::string::npos) return;
    nodeValue(currentNodeName, piece);
}

bool MZXMLParser::read(const std::function<bool(eng::SAXParser&)>& parse) {
    eng::SAXParser parser;
    // Must precede the parse, as the parser delivers its callbacks to this object.
    parser.setDelegator(this);
    readStart();
    bool ok = parse(parser);
    readEnd();
    return ok;
}

bool MZXMLParser::parseWithFile(const std::string& path) {
    currentFileName = path;
    std::string fullPath = eng::FileUtils::getInstance()->fullPathForFilename(path);
    return read([&](eng::SAXParser& parser) {
        // Tested inside the callback rather than before read, so a missing file still produces
        // readStart and readEnd.
        if (fullPath.empty()) {
            eng::log("MZXMLParser: file not found: %s", path.c_str());
            return false;
        }
        return parser.parse(fullPath);
    });
}

bool MZXMLParser::parseWithNodeString(const std::string& xml) {
    // Drops the name left by an earlier parseWithFile.
    currentFileName.clear();
    return read([&](eng::SAXParser& parser) { return parser.parseString(xml); });
}

void MZXMLParser::addReadStartListener(const ReadListener& listener) {
    readStartListenerVec.push_back(listener);
}

void MZXMLParser::addReadEndListener(const ReadListener& listener) {
    readEndListenerVec.push_back(listener);
}

void MZXMLParser::addNodeStartListener(const NodeStartListener& listener) {
    nodeStartListenerVec.push_back(listener);
}

void MZXMLParser::addNodeEndListener(const NodeEndListener& listener) {
    nodeEndListenerVec.push_back(listener);
}

void MZXMLParser::addNodeValueListener(const NodeValueListener& listener) {
    nodeValueListenerVec.push_back(listener);
}
