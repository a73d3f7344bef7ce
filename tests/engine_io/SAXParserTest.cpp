/*
 * Runs SAXParser over fixture files and strings and compares the events it delivers with an
 * expected list. Recorder is the delegator: it turns each callback into a line of text, and the
 * tests read those lines once parsing has returned. The fixture captures the log, since several
 * tests expect a failed parse to write exactly one line and a good one none. Tests that parse
 * several inputs clear the log and use a new Recorder for each, so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/SAXParser.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using eng::SAXAttributes;
using eng::SAXParser;

const std::string kXml = std::string(WRIMBLE_FIXTURES_DIR) + "/engine_io/xml/";

// Writes every event as one line; consecutive text pieces are joined, so a test sees each text once
// whatever the chunking.
class Recorder : public eng::SAXDelegator {
public:
    std::vector<std::string> events;
    int textPieces = 0;

    void startElement(const std::string& name, const SAXAttributes& attrs) override {
        std::string line = "start " + name;
        for (const auto& [key, value] : attrs) line += " " + key + "=" + value;
        events.push_back(line);
    }
    void endElement(const std::string& name) override { events.push_back("end " + name); }
    void textHandler(const char* text, int len) override {
        ++textPieces;
        // The length decides where the piece ends; no terminating NUL is relied on.
        std::string piece(text, static_cast<size_t>(len));
        // A match at position 0 means the last event is text, so the piece is added to it: "ab"
        // then "c" gives "text abc". A tag in between starts a new line. textPieces still counts
        // the separate calls, which the joining hides.
        if (!events.empty() && events.back().rfind("text ", 0) == 0) {
            events.back() += piece;
        } else {
            events.push_back("text " + piece);
        }
    }
    // The events without whitespace-only text.
    std::vector<std::string> elements() const {
        // The search for a visible character starts at offset 5, after the "text " prefix, whose
        // letters would otherwise count as content. So "text \n\t" is dropped and "text two" is
        // kept.
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind("text ", 0) != 0 || e.find_first_not_of(" \t\r\n", 5) != std::string::npos)
                out.push_back(e);
        return out;
    }
};

class SAXParserTest : public ::testing::Test {
protected:
    wtest::LogCapture logs;
};

TEST_F(SAXParserTest, FileEventsComeInDocumentOrderWithReferencesDecoded) {
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    ASSERT_TRUE(parser.parse(kXml + "sample.xml"));
    const std::vector<std::string> expected = {
        "start map name=m&1 z=26 a=1 m=13",  // attributes in document order, not sorted
        "start item id=blk_001 label=<\"'> code=AB\xC3\xA9",
        "end item",
        "start note",
        "text Fish & chips \xE2\x98\xBA caf\xC3\xA9",
        "end note",
        "start empty",
        "end empty",
        "end map",
    };
    EXPECT_EQ(recorder.elements(), expected);
    // Whitespace between tags is delivered as text too.
    EXPECT_EQ(recorder.events[1], "text \n\t");
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SAXParserTest, TruncatedFileFailsAfterDeliveringTheEventsBeforeTheCut) {
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    // Events already delivered are not taken back on failure, so a delegator that builds something
    // must discard it when parse() returns false.
    EXPECT_FALSE(parser.parse(kXml + "truncated.xml"));
    const std::vector<std::string> expected = {
        "start map", "start item id=1", "end item", "start item id=2", "text two", "end item",
    };
    EXPECT_EQ(recorder.elements(), expected);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("truncated.xml:5:"), std::string::npos) << logs.lines[0];
}

TEST_F(SAXParserTest, MissingFileFailsWithoutEvents) {
    // A file that does not exist, an empty path and a folder must all fail alike.
    for (const std::string& path : {kXml + "no-such-file.xml", std::string(), kXml}) {
        SCOPED_TRACE(path);
        logs.lines.clear();
        Recorder recorder;
        SAXParser parser;
        parser.setDelegator(&recorder);
        EXPECT_FALSE(parser.parse(path));
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

TEST_F(SAXParserTest, MalformedTextFailsAtTheFirstError) {
    struct Case {
        const char* xml;
        std::vector<std::string> before;  // events delivered before the error
    };
    // The lists show when each error is noticed. A repeated attribute stops the parser before the
    // element is announced, while a second root is met only after the first has been delivered in
    // full.
    const Case cases[] = {
        {"<a><b></a>", {"start a", "start b"}},
        {"<a x='1' x='2'/>", {}},  // a repeated attribute
        {"<a>&nosuch;</a>", {"start a"}},
        {"<a/><b/>", {"start a", "end a"}},  // two roots
        {"<a x=1/>", {}},
        {"<a>\xFF</a>", {"start a"}},  // not UTF-8
        {"<a>", {"start a"}},
        {"", {}},
        {"just text", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        logs.lines.clear();
        Recorder recorder;
        SAXParser parser;
        parser.setDelegator(&recorder);
        EXPECT_FALSE(parser.parseString(c.xml));
        EXPECT_EQ(recorder.elements(), c.before);
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

TEST_F(SAXParserTest, LongTextMayArriveInPiecesAndAParserCanBeReused) {
    std::string body(300000, 'x');
    // The regular z marks let shifted or swapped pieces show, which a run of a single letter would
    // hide.
    for (size_t i = 0; i < body.size(); i += 1000) body[i] = 'z';
    std::string xml = "<big>" + body + "<![CDATA[<raw> & ]]></big>";
    wtest::TempDir dir;
    wtest::writeFile(dir / "big.xml", xml);

    SAXParser parser;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Recorder recorder;
        // The parser outlives each round's Recorder, so it must be given the new one before it
        // parses again.
        parser.setDelegator(&recorder);
        ASSERT_TRUE(round == 0 ? parser.parse(dir / "big.xml") : parser.parseString(xml));
        EXPECT_EQ(recorder.events,
                  (std::vector<std::string>{"start big", "text " + body + "<raw> & ", "end big"}));
        // Text really does come in several calls, so a delegator has to gather it until the next
        // tag.
        EXPECT_GT(recorder.textPieces, 1);
    }
}

TEST_F(SAXParserTest, ExternalEntitiesAreNeverLoaded) {
    wtest::TempDir dir;
    wtest::writeFile(dir / "secret.txt", "SECRET");
    // The external entity names a file that exists, so loading it would succeed and bring its
    // content into the events.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY ext SYSTEM \"file://" + dir.path() +
                      "/secret.txt\"><!ENTITY in \"inner\">]>\n<a>&in;&ext;</a>";
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    // The result is not checked: the test holds whether or not the unloaded entity makes the parse
    // fail.
    parser.parseString(xml);
    for (const std::string& e : recorder.events) EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
    // Element 0 is "start a". The text is exactly "inner", so the internal entity is expanded and
    // the external one adds nothing.
    EXPECT_EQ(recorder.elements().at(1), "text inner");
}

TEST_F(SAXParserTest, WithoutADelegateTheDocumentIsOnlyChecked) {
    // No delegator is set, so the return value alone tells a well-formed document from a broken
    // one.
    SAXParser parser;
    EXPECT_TRUE(parser.parse(kXml + "sample.xml"));
    EXPECT_FALSE(parser.parse(kXml + "truncated.xml"));
    EXPECT_TRUE(parser.parseString("<ok/>"));
}

}  // namespace
