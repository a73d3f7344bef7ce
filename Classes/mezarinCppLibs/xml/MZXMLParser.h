#pragma once
// The base of the program's XML file readers.
//
// A reader reads one file through the engine's SAX parser and sees it as five simple events: reading
// starts, an element starts (its name and attributes as a map), an element ends, an element has text,
// reading ends. Derived readers override the events; the base hands each event to the listeners added
// for it. Text that is only blanks (spaces, line feeds, tabs) is dropped, and text is reported with the
// name of the element that started last.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/SAXParser.h"

class MZXMLParser : public eng::Ref, public eng::SAXDelegator {
public:
    /// The attributes of one element: name to value.
    using AttributeMap = std::map<std::string, std::string>;
    using ReadListener = std::function<void()>;
    using NodeStartListener = std::function<void(const std::string& name, const AttributeMap& attributes)>;
    using NodeEndListener = std::function<void(const std::string& name)>;
    using NodeValueListener = std::function<void(const std::string& name, const std::string& text)>;

    /// A new reader (autoreleased); it is meant for one file.
    static MZXMLParser* create();

    MZXMLParser() = default;
    /// Empties the five listener lists.
    ~MZXMLParser() override;

    /// Reading starts (before the file is parsed). The base calls the read-start listeners.
    virtual void readStart();
    /// Reading ends (after the parse, also when it failed). The base calls the read-end listeners.
    virtual void readEnd();
    /// An element starts. The base calls the element-start listeners.
    virtual void nodeStart(const std::string& name, const AttributeMap& attributes);
    /// An element ends. The base calls the element-end listeners.
    virtual void nodeEnd(const std::string& name);
    /// An element has text (not only blanks); `name` is the element that started last. The base calls the
    /// text listeners.
    virtual void nodeValue(const std::string& name, const std::string& text);

    // The SAX parser's callbacks, turned into the events above.
    void startElement(const std::string& name, const eng::SAXAttributes& attrs) override;
    void endElement(const std::string& name) override;
    void textHandler(const char* text, int len) override;

    /// Always succeeds.
    virtual bool init();

    /// Finds `path` through the engine's file lookup (search paths) and parses it: readStart, the element
    /// events, readEnd. Returns whether the parse succeeded: false for a file that is missing or not
    /// well-formed, after readStart and readEnd have run and the events up to the error were delivered.
    bool parseWithFile(const std::string& path);
    /// The same for XML text held in memory.
    bool parseWithNodeString(const std::string& xml);

    /// Appends a listener to the list of its event; listeners run in the order they were added.
    void addReadStartListener(const ReadListener& listener);
    void addReadEndListener(const ReadListener& listener);
    void addNodeStartListener(const NodeStartListener& listener);
    void addNodeEndListener(const NodeEndListener& listener);
    void addNodeValueListener(const NodeValueListener& listener);

protected:
    /// The name of the element that started last ("" before the first).
    std::string currentNodeName;
    /// The file being read, as parseWithFile was given it ("" for text held in memory).
    std::string currentFileName;
    std::vector<ReadListener> readStartListenerVec;
    std::vector<ReadListener> readEndListenerVec;
    std::vector<NodeStartListener> nodeStartListenerVec;
    std::vector<NodeEndListener> nodeEndListenerVec;
    std::vector<NodeValueListener> nodeValueListenerVec;

private:
    // Runs the read: readStart, `parse` on a fresh engine parser, readEnd.
    bool read(const std::function<bool(eng::SAXParser&)>& parse);
};
