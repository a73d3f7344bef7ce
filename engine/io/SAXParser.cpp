#include "engine/io/SAXParser.h"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "SAXParser";
// The first read of a file; every later read is twice the one before. The parser scans a token that is
// still open from its start again at every read, so with reads of one fixed size a token longer than many
// reads (one long attribute, say) took time quadratic in its length; with doubling reads all the scanning
// adds up to a few times the length of the file.
constexpr size_t kFirstChunk = 64 * 1024;
// The most the parser takes in one call (its lengths are ints).
constexpr size_t kLargestPiece = static_cast<size_t>(INT_MAX);

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
    auto* delegator = static_cast<SAXDelegator*>(user);
    SAXAttributes attrs;
    for (const XML_Char** a = atts; a && a[0]; a += 2) attrs.emplace_back(a[0], a[1] ? a[1] : "");
    delegator->startElement(name, attrs);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    static_cast<SAXDelegator*>(user)->endElement(name);
}

void XMLCALL onText(void* user, const XML_Char* text, int len) {
    static_cast<SAXDelegator*>(user)->textHandler(text, len);
}

ParserHandle makeParser(SAXDelegator* delegator) {
    ParserHandle parser(XML_ParserCreate(nullptr));
    if (!parser) return parser;
    if (delegator) {
        XML_SetUserData(parser.get(), delegator);
        XML_SetElementHandler(parser.get(), onStart, onEnd);
        XML_SetCharacterDataHandler(parser.get(), onText);
    }
    return parser;
}

void logError(XML_Parser parser, const std::string& source) {
    platformLog(LogLevel::Error, kTag, "%s:%lu:%lu: %s", source.c_str(),
                static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)),
                XML_ErrorString(XML_GetErrorCode(parser)));
}

}  // namespace

bool SAXParser::parse(const std::string& fullPath) {
    std::FILE* file = fullPath.empty() ? nullptr : std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        platformLog(LogLevel::Error, kTag, "cannot open \"%s\": %s", fullPath.c_str(),
                    fullPath.empty() ? "empty path" : std::strerror(errno));
        return false;
    }
    ParserHandle parser = makeParser(delegator_);
    if (!parser) {
        std::fclose(file);
        platformLog(LogLevel::Error, kTag, "out of memory");
        return false;
    }
    // The file is fed in chunks, so events flow while it is read and stop at the first error.
    bool ok = true;
    size_t chunk = kFirstChunk;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(chunk));
        if (!buffer) {
            logError(parser.get(), fullPath);
            ok = false;
            break;
        }
        size_t got = std::fread(buffer, 1, chunk, file);
        if (std::ferror(file)) {
            platformLog(LogLevel::Error, kTag, "cannot read \"%s\"", fullPath.c_str());
            ok = false;
            break;
        }
        bool last = got < chunk;
        if (XML_ParseBuffer(parser.get(), static_cast<int>(got), last) != XML_STATUS_OK) {
            logError(parser.get(), fullPath);
            ok = false;
            break;
        }
        if (last) break;
        chunk = std::min(chunk * 2, kLargestPiece / 2);
    }
    std::fclose(file);
    return ok;
}

bool SAXParser::parseString(const std::string& xml) {
    return run(xml.data(), xml.size(), "<string>");
}

bool SAXParser::parseString(const char* data, size_t size) {
    return run(data, size, "<string>");
}

bool SAXParser::run(const char* data, size_t size, const std::string& source) {
    ParserHandle parser = makeParser(delegator_);
    if (!parser) {
        platformLog(LogLevel::Error, kTag, "out of memory");
        return false;
    }
    // Text in memory goes in whole (in pieces only beyond what one call takes).
    size_t done = 0;
    do {
        size_t piece = std::min(size - done, kLargestPiece);
        bool last = done + piece == size;
        if (XML_Parse(parser.get(), data ? data + done : "", static_cast<int>(piece), last) !=
            XML_STATUS_OK) {
            logError(parser.get(), source);
            return false;
        }
        done += piece;
    } while (done < size);
    return true;
}

}  // namespace eng
