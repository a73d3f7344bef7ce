#pragma once
// A streaming XML reader: the document's elements and text are handed to a delegate as they are read.
// Parsing is done by expat; entity and character references arrive decoded.
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// The attributes of one element, as name/value pairs in document order.
using SAXAttributes = std::vector<std::pair<std::string, std::string>>;

/// Receives the events of a parse.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    /// An element starts.
    virtual void startElement(const std::string& name, const SAXAttributes& attrs) = 0;
    /// An element ends.
    virtual void endElement(const std::string& name) = 0;
    /// A piece of text (not NUL-terminated). One text may come in several pieces, and whitespace between
    /// tags comes as text too.
    virtual void textHandler(const char* text, int len) = 0;
};

/// Made for one read (it may be reused; every parse starts afresh).
class SAXParser {
public:
    /// The delegate that receives the events (not owned; null parses without reporting).
    void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }

    /// Parses the file at `fullPath`. Returns false for a missing file or one that is not well-formed
    /// (truncated, bad syntax); the events up to the error have then been delivered. Errors are logged
    /// with their line and column.
    bool parse(const std::string& fullPath);
    /// Parses XML text held in memory, with the same rules.
    bool parseString(const std::string& xml);
    bool parseString(const char* data, size_t size);

private:
    // `source` names the input in error messages.
    bool run(const char* data, size_t size, const std::string& source);

    SAXDelegator* delegator_ = nullptr;
};

}  // namespace eng
