/*
 * Checks the event stream of MZXMLParser, both through overridden event methods and through
 * listeners. RecordingReader turns each event into a line of text, so a whole parse can be
 * compared with one list. The fixture points the shared file utilities at the XML fixtures,
 * captures the log, and undoes the file settings after each test. Failed parses are covered as
 * well as good ones, since readers still receive events before and after an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "mezarinCppLibs/xml/MZXMLParser.h"
#include "support/LogCapture.h"

namespace {

const std::string kFixtures = std::string(WRIMBLE_FIXTURES_DIR) + "/framework_xml";

// A reader that writes down its events, as the game's readers override them.
class RecordingReader : public MZXMLParser {
public:
    // The autorelease pool holds the reader, so the tests keep a plain pointer and delete nothing;
    // TearDown drains the pool.
    static RecordingReader* create() { return eng::createAutoreleased<RecordingReader>(); }

    std::vector<std::string> events;
    const std::string& lastNodeName() const { return currentNodeName; }

    void readStart() override { events.push_back("readStart"); }
    void readEnd() override { events.push_back("readEnd"); }
    // The overrides only record and do not call the base versions.
    void nodeStart(const std::string& name, const AttributeMap& attributes) override {
        std::string line = "start " + name;
        // Attributes are written in the order the map yields them, not in document order. The
        // expected lines depend on that, as with height before width.
        for (const auto& [key, value] : attributes) line += " " + key + "=" + value;
        events.push_back(line);
    }
    void nodeEnd(const std::string& name) override { events.push_back("end " + name); }
    void nodeValue(const std::string& name, const std::string& text) override {
        events.push_back("value " + name + ":" + text);
    }
};

class MZXMLParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        files()->setResourceRoot(kFixtures);
        // The first folder is there to be passed over: the lookup has to go on to the empty entry,
        // which means the resource root itself.
        files()->setSearchPaths({"missing-skin", ""});
    }
    void TearDown() override {
        // Releases the readers made by the test. The file utilities are a single shared instance,
        // so the root and search paths must be reset too or they would carry over into other
        // tests.
        eng::AutoreleasePool::current().drain();
        files()->setResourceRoot("");
        files()->setSearchPaths({});
    }
    static eng::FileUtils* files() { return eng::FileUtils::getInstance(); }
    wtest::LogCapture logs;
};

TEST_F(MZXMLParserTest, FileIsFoundThroughTheSearchPathsAndReadAsFiveEvents) {
    RecordingReader* reader = RecordingReader::create();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lastNodeName(), "");
    EXPECT_TRUE(reader->parseWithFile("reader.xml"));
    const std::vector<std::string> expected = {
        "readStart",
        "start map height=11 width=44",
        "start item bodyID=blockA displayID=blk_1",  // exactly the element's attributes
        "end item",
        "start empty",  // an empty element: an empty map, then its end
        "end empty",
        "start note",
        "value note:first text",
        "end note",
        "value note:tail ",  // text after a child's end goes with that child's name, piece by piece
        "value note:&",
        "value note: more",
        "start cr",
        "value cr:\r",  // a carriage return is not a blank
        "end cr",
        "end map",
        "readEnd",
    };
    EXPECT_EQ(reader->events, expected);
    EXPECT_EQ(reader->lastNodeName(), "cr");  // the name of the element that started last stays
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(MZXMLParserTest, MissingOrBrokenFilesFailBetweenReadStartAndReadEnd) {
    struct Case {
        const char* path;
        std::vector<std::string> events;
    };
    // Events already sent before an error stay sent. In the truncated file item b gets a start but
    // no end, so a reader cannot count on paired events, while readEnd still arrives.
    const Case cases[] = {
        {"no-such-file.xml", {"readStart", "readEnd"}},
        {"", {"readStart", "readEnd"}},
        {"truncated.xml",
         {"readStart", "start map width=44", "start item displayID=a", "end item", "start item displayID=b",
          "readEnd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // All rows share the fixture's log capture, so it is emptied here to make the count of one
        // below belong to this row alone.
        logs.lines.clear();
        RecordingReader* reader = RecordingReader::create();
        EXPECT_FALSE(reader->parseWithFile(c.path));
        EXPECT_EQ(reader->events, c.events);
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

TEST_F(MZXMLParserTest, BlankTextIsDroppedAndOtherTextKept) {
    struct Case {
        const char* xml;
        std::vector<std::string> values;
    };
    // Only text made up wholly of spaces, tabs and line feeds is dropped; " x " keeps its outer
    // spaces. The carriage return is written as a character reference because XML turns a literal
    // one into a line feed.
    const Case cases[] = {
        {"<a> \n\t \n</a>", {}},
        {"<a></a>", {}},
        {"<a>&#13;</a>", {"a:\r"}},
        {"<a> x </a>", {"a: x "}},
        {"<a>&#160;</a>", {"a:\xC2\xA0"}},  // a no-break space is not a blank
        {"<a><b/>  <c>v</c>\n</a>", {"c:v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MZXMLParser* reader = MZXMLParser::create();
        std::vector<std::string> values;
        // The listener refers to the local vector, while the pooled reader lives on until
        // TearDown, so this reader must not parse again after the loop body ends.
        reader->addNodeValueListener(
            [&](const std::string& name, const std::string& text) { values.push_back(name + ":" + text); });
        EXPECT_TRUE(reader->parseWithNodeString(c.xml));
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(MZXMLParserTest, BaseEventsCallTheirListenersInOrderOfAdding) {
    MZXMLParser* reader = MZXMLParser::create();
    std::vector<std::string> calls;
    for (int i = 1; i <= 2; ++i) {
        // The listeners copy n because it ends with each round, but refer to calls, which outlives
        // the parse.
        std::string n = std::to_string(i);
        reader->addReadStartListener([&calls, n] { calls.push_back("readStart" + n); });
        reader->addReadEndListener([&calls, n] { calls.push_back("readEnd" + n); });
        reader->addNodeStartListener(
            [&calls, n](const std::string& name, const MZXMLParser::AttributeMap& attrs) {
                calls.push_back("start" + n + " " + name + " " + std::to_string(attrs.size()));
            });
        reader->addNodeEndListener(
            [&calls, n](const std::string& name) { calls.push_back("end" + n + " " + name); });
        reader->addNodeValueListener([&calls, n](const std::string& name, const std::string& text) {
            calls.push_back("value" + n + " " + name + " " + text);
        });
    }
    EXPECT_TRUE(reader->parseWithNodeString("<r k='v' j='w'>t</r>"));
    const std::vector<std::string> expected = {
        "readStart1", "readStart2", "start1 r 2", "start2 r 2", "value1 r t",
        "value2 r t", "end1 r",     "end2 r",     "readEnd1",   "readEnd2",
    };
    // For each event both listeners run before the next event starts. The 2 after r is the number
    // of attributes, k and j.
    EXPECT_EQ(calls, expected);

    // A listener may add another while it runs; the new one runs from the next event on.
    MZXMLParser* growing = MZXMLParser::create();
    int late = 0;
    growing->addNodeEndListener(
        [&](const std::string&) { growing->addNodeEndListener([&](const std::string&) { ++late; }); });
    EXPECT_TRUE(growing->parseWithNodeString("<a><b/></a>"));
    // The end of b runs the first listener, which adds a counting one. The end of a runs both, so
    // the count reaches 1, and the counter added during that event does not run.
    EXPECT_EQ(late, 1);
}

TEST_F(MZXMLParserTest, RepeatedAttributeNamesKeepTheLaterValue) {
    // XML forbids repeated names, so the parser never sends them; the reader still keeps one entry.
    RecordingReader* reader = RecordingReader::create();
    // Calls the parser's callback directly, so no readStart or readEnd surrounds the events.
    reader->startElement("item", {{"x", "1"}, {"y", "2"}, {"x", "3"}});
    // The end name need not match the open element; it is passed on as given.
    reader->endElement("other");
    EXPECT_EQ(reader->events, (std::vector<std::string>{"start item x=3 y=2", "end other"}));
    EXPECT_EQ(reader->lastNodeName(), "item");  // an end leaves the name as it was

    // A malformed text fails after its events, between readStart and readEnd.
    RecordingReader* broken = RecordingReader::create();
    EXPECT_FALSE(broken->parseWithNodeString("<a x='1' x='2'/>"));
    // The start tag itself is rejected, so no start event for a appears.
    EXPECT_EQ(broken->events, (std::vector<std::string>{"readStart", "readEnd"}));
}

}  // namespace
