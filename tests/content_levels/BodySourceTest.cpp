// The body source reader and writer on small sources: skins come from the actor table, a mirrored body
// negates every x, and every bad source is refused with its file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelsSupport.h"
#include "content/bodies/BodySource.h"
#include "engine/io/SAXParser.h"

namespace {

// The skin table that the parses in this file share. The parser refuses a row without a body, so
// every source here that is meant to parse has to define all four ids by a body or a mirror line.
// A body without a row, such as sensorBodyMove, has to say image=none.
std::vector<content::ActorImage> actors() {
    std::vector<content::ActorImage> a(4);
    // The anchors are left unset in this row. TakesSkinsFromTheActorTable expects the block's
    // anchorX to be written as "0".
    a[0].bodyID = "blockStaticA1", a[0].image = "game_blockStaticA1.png", a[0].width = 33, a[0].height = 33;
    a[1].bodyID = "larvaHead", a[1].image = "game_larvaHead.png", a[1].width = 16, a[1].height = 16;
    // Both anchors have an exact binary form (4/16 and 5.5/16), so the tests can compare the
    // written text "0.25" and "0.34375" without rounding.
    a[1].anchorX = 0.25f, a[1].anchorY = 0.34375f;
    a[2].bodyID = "larvaHeadB", a[2].image = "game_larvaHeadB.png", a[2].width = 16, a[2].height = 16;
    // The x anchor has to be 1 minus that of larvaHead: 1 - 0.25 = 0.75. The mirror line checks
    // this against the table and is refused when the two disagree; the y anchor is the same on
    // both sides.
    a[2].anchorX = 0.75f, a[2].anchorY = 0.34375f;
    a[3].bodyID = "blockBombPartA1", a[3].image = "game_blockBombPartA1.png", a[3].width = 17,
    a[3].height = 17;
    a[3].anchorX = 0.5f, a[3].anchorY = 0.5f;
    return a;
}

// One source that uses each kind of line: body, box and circle fixtures, point, mirror and debris,
// and a trailing # comment that has to be skipped. The point "joint" lies at x 0 on purpose of the
// mirror test, where its negation gives a minus zero. Another debris line would break the count in
// WritesTheDebrisAssembly.
const char* const kGood =
    "body blockStaticA1\n"
    "  fixture box x=16.5 y=16.5 width=33 height=33 friction=0.8\n"
    "body larvaHead type=dynamic gravityScale=1 linearDamping=2  # the head\n"
    "  fixture circle radius=4.5 density=8\n"
    "  fixture box x=1.5 y=3 width=2 height=1 angle=30 sensor=true\n"
    "  point joint 0 4\n"
    "  point back 3.4 6.5\n"
    "mirror larvaHeadB larvaHead\n"
    "body blockBombPartA1 type=dynamic gravityScale=4 allowSleep=true\n"
    "  fixture box width=16.5 height=16.5 density=4\n"
    "body sensorBodyMove type=dynamic image=none\n"
    "  fixture box y=-6.5 width=6 height=6 sensor=true\n"
    "debris blockBombPartA1 8.25 8.25\n";

// The elements of a written file, through the engine's reader.
levels_test::Document parse(const std::string& xml) {
    // Only start tags are recorded, so the document becomes a flat list in file order. The nesting
    // of fixtures under their bodies is not kept, and no depth is set here.
    struct Collector : eng::SAXDelegator {
        levels_test::Document doc;
        void startElement(const std::string& name, const eng::SAXAttributes& attrs) override {
            levels_test::Element e;
            e.name = name;
            // The comma joins two steps into one loop body: attrs serves lookup by name, attrOrder
            // keeps the order in which the reader hands the attributes over.
            for (const auto& [k, v] : attrs) e.attrs[k] = v, e.attrOrder.push_back(k);
            doc.elements.push_back(e);
        }
        void endElement(const std::string&) override {}
        void textHandler(const char*, int) override {}
    } c;
    eng::SAXParser p;
    // The parser gets a pointer to a local object. The collector is declared before the parser and
    // so is destroyed after it.
    p.setDelegator(&c);
    // Nothing clears the list on a failed parse, so elements seen before a fault stay in it. The
    // ok flag is what tells a whole document from a partial one.
    c.doc.ok = p.parseString(xml);
    return c.doc;
}

}  // namespace

TEST(BodySource, TakesSkinsFromTheActorTable) {
    bodies::BodySet set;
    std::string error;
    ASSERT_TRUE(bodies::parseBodies("b.txt", kGood, actors(), &set, &error)) << error;
    levels_test::Document doc = parse(bodies::writeBodyData(set, "b.txt"));
    ASSERT_TRUE(doc.ok);
    const levels_test::Element* head = doc.find("body", "bodyID", "larvaHead");
    ASSERT_NE(head, nullptr);
    // The source never names this image or its anchors; they can only have come from the row with
    // the same bodyID.
    EXPECT_EQ(head->get("image"), "game_larvaHead.png");
    EXPECT_EQ(head->get("anchorX"), "0.25");
    EXPECT_EQ(head->get("anchorY"), "0.34375");
    EXPECT_EQ(head->get("type"), "dynamic");
    EXPECT_EQ(head->get("gravityScale"), "1");
    EXPECT_EQ(head->get("linearDamping"), "2");
    // What the source leaves out is written as the game reads a missing attribute.
    EXPECT_EQ(head->get("angularDamping"), "0");
    EXPECT_EQ(head->get("allowSleep"), "false");
    const levels_test::Element* sensor = doc.find("body", "bodyID", "sensorBodyMove");
    ASSERT_NE(sensor, nullptr);
    // The word none in the source becomes a missing attribute, not an image called "none".
    EXPECT_FALSE(sensor->has("image"));
    const levels_test::Element* block = doc.find("body", "bodyID", "blockStaticA1");
    ASSERT_NE(block, nullptr);
    // The body line of the block gives no type, so this pins the default: static, written out in
    // full.
    EXPECT_EQ(block->get("type"), "static");
    EXPECT_EQ(block->get("anchorX"), "0");
}

TEST(BodySource, MirrorsEveryX) {
    bodies::BodySet set;
    std::string error;
    ASSERT_TRUE(bodies::parseBodies("b.txt", kGood, actors(), &set, &error)) << error;
    // These point into the vector of the set, so the set must not grow or be parsed into again
    // while they are in use.
    const bodies::Body* a = nullptr;
    const bodies::Body* b = nullptr;
    for (const bodies::Body& body : set.bodies) {
        if (body.id == "larvaHead") a = &body;
        if (body.id == "larvaHeadB") b = &body;
    }
    ASSERT_TRUE(a && b);
    // The image of the mirrored body comes from its own row in the table. Only the geometry is
    // taken over from the original.
    EXPECT_EQ(b->image, "game_larvaHeadB.png");
    EXPECT_FLOAT_EQ(b->anchorX, 0.75f);
    EXPECT_EQ(b->dynamic, a->dynamic);
    EXPECT_EQ(b->gravityScale, a->gravityScale);
    ASSERT_EQ(b->fixtures.size(), a->fixtures.size());
    for (size_t k = 0; k < a->fixtures.size(); ++k) {
        // The box at x 1.5 with angle 30 becomes x -1.5 with angle -30, while y stays 3. Minus
        // zero equals zero in this compare, so it cannot tell the two apart; the check of the
        // written text at the end of the test does.
        EXPECT_EQ(b->fixtures[k].x, -a->fixtures[k].x);
        EXPECT_EQ(b->fixtures[k].y, a->fixtures[k].y);
        EXPECT_EQ(b->fixtures[k].angle, -a->fixtures[k].angle);
        EXPECT_EQ(b->fixtures[k].sensor, a->fixtures[k].sensor);
    }
    ASSERT_EQ(b->points.size(), 2u);
    EXPECT_EQ(b->points[1].name, "back");
    // The exact compare holds only while the coordinate is kept as a double. 3.4 has no exact
    // binary form, and a float would differ from the literal.
    EXPECT_EQ(b->points[1].x, -3.4);
    EXPECT_EQ(b->points[1].y, 6.5);
    // A negated zero is written as "0".
    levels_test::Document doc = parse(bodies::writeBodyData(set, "b.txt"));
    // Looks at each attribute of each element, because any negated coordinate may be a zero: the
    // point "joint 0 4" mirrors to x -0.0, which would otherwise print with its sign.
    for (const levels_test::Element& e : doc.elements)
        for (const auto& [k, v] : e.attrs) EXPECT_NE(v, "-0") << e.name << " " << k;
}

TEST(BodySource, WritesTheDebrisAssembly) {
    bodies::BodySet set;
    std::string error;
    ASSERT_TRUE(bodies::parseBodies("b.txt", kGood, actors(), &set, &error)) << error;
    // The assembly is a second document made from the same parsed set. It holds an item for each
    // debris line, so the single line of kGood gives one.
    levels_test::Document doc = parse(bodies::writeAssembly(set, "b.txt"));
    ASSERT_TRUE(doc.ok);
    std::vector<const levels_test::Element*> items = doc.all("item");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->get("bodyID"), "blockBombPartA1");
    EXPECT_EQ(items[0]->get("x"), "8.25");
    EXPECT_EQ(items[0]->get("y"), "8.25");
}

namespace {

// A source with one fault. The line counts from 1, and the message is a part of the expected text.
// The label also becomes the test's name, so labels must still differ once their punctuation is
// replaced by underscores.
struct BadBodies {
    const char* what;
    const char* text;
    int line;
    const char* message;
};

// Six lines that define every row of the table except blockStaticA1, so that the fault under test
// is not hidden by a missing skin or by missing debris. They are macros because only literals join
// up at compile time.
#define OK_TAIL                           \
    "body larvaHead type=dynamic\n"       \
    "  fixture circle radius=4\n"         \
    "mirror larvaHeadB larvaHead\n"       \
    "body blockBombPartA1 type=dynamic\n" \
    "  fixture box width=16 height=16\n"  \
    "debris blockBombPartA1 8 8\n"
#define BLOCK "body blockStaticA1\n  fixture box width=33 height=33\n"

// A fault of one line is reported on that line, and a body without a fixture on its body line.
// Faults of the source as a whole go to its last line: "no debris" has 2 + 2 + 1 + 2 = 7 lines and
// expects 7. In "mirror anchor" the block's x anchor is 0, so its mirror needs 1 - 0 = 1, while
// the table gives 0.75. Changing either macro's length shifts the line numbers here.
const BadBodies kBadBodies[] = {
    {"unknown line", BLOCK "wall 1\n" OK_TAIL, 3, "unknown line 'wall'"},
    {"fixture before a body", "fixture box width=1 height=1\n" BLOCK OK_TAIL, 1, "a fixture before any body"},
    {"point before a body", "point a 1 2\n" BLOCK OK_TAIL, 1, "a point before any body"},
    {"body without id", "body\n" BLOCK OK_TAIL, 1, "expected: body <bodyID>"},
    {"second body", BLOCK BLOCK OK_TAIL, 3, "a second body 'blockStaticA1'"},
    {"unknown body key", "body blockStaticA1 colour=red\n" OK_TAIL, 1, "unknown body key 'colour'"},
    {"not key=value", "body blockStaticA1 dynamic\n" OK_TAIL, 1, "'dynamic' is not key=value"},
    {"body type", "body blockStaticA1 type=kinematic\n" OK_TAIL, 1, "bad value 'kinematic' for type"},
    {"image other than none", "body blockStaticA1 image=a.png\n" OK_TAIL, 1, "bad value 'a.png' for image"},
    {"damping text", "body blockStaticA1 linearDamping=high\n" OK_TAIL, 1,
     "bad value 'high' for linearDamping"},
    {"sleep flag", "body blockStaticA1 allowSleep=yes\n" OK_TAIL, 1, "bad value 'yes' for allowSleep"},
    {"no skin row", BLOCK "body blockOther\n  fixture box width=1 height=1\n" OK_TAIL, 3,
     "actor_images.tsv has no skin for 'blockOther'"},
    {"skin row without body", OK_TAIL "\n", 7, "has a skin for 'blockStaticA1' but no body defines it"},
    {"image none with a skin row", "body blockStaticA1 image=none\n  fixture box width=1 height=1\n" OK_TAIL,
     1, "drop image=none"},
    {"polygon fixture", BLOCK OK_TAIL "body sensorBodyMove image=none\n  fixture polygon\n", 10,
     "expected: fixture box|circle"},
    {"box without size", "body blockStaticA1\n  fixture box width=33\n" OK_TAIL, 2,
     "a box needs a width and a height"},
    {"circle without radius", BLOCK OK_TAIL "body sensorBodyMove image=none\n  fixture circle x=1\n", 10,
     "a circle needs a radius"},
    {"box key on a circle",
     BLOCK OK_TAIL "body sensorBodyMove image=none\n  fixture circle radius=1 width=2\n", 10,
     "unknown circle fixture key 'width'"},
    {"density text", "body blockStaticA1\n  fixture box width=33 height=33 density=lots\n" OK_TAIL, 2,
     "bad value 'lots' for density"},
    {"sensor flag", "body blockStaticA1\n  fixture box width=33 height=33 sensor=1\n" OK_TAIL, 2,
     "bad value '1' for sensor"},
    {"second point", BLOCK "  point a 1 2\n  point a 3 4\n" OK_TAIL, 4,
     "a second point 'a' in 'blockStaticA1'"},
    {"point arity", BLOCK "  point a 1\n" OK_TAIL, 3, "expected: point <name> <x> <y>"},
    // Names go into the written XML as they are and are joined with "." in joint anchors ("L01.joint").
    {"point name with a dot", BLOCK "  point a.b 1 2\n" OK_TAIL, 3,
     "'a.b' is not a name (letters, digits, _)"},
    {"point name with markup", BLOCK "  point a\"/><x 1 2\n" OK_TAIL, 3, "is not a name"},
    {"body id with markup", BLOCK OK_TAIL "body sensor<Move image=none\n  fixture box width=1 height=1\n", 9,
     "'sensor<Move' is not a name"},
    {"body id with a byte beyond ASCII",
     BLOCK OK_TAIL "body sensor\xfa image=none\n  fixture box width=1 height=1\n", 9, "is not a name"},
    {"mirror id with markup", BLOCK OK_TAIL "mirror a&b larvaHead\n", 9, "'a&b' is not a name"},
    {"body without fixture", "body blockStaticA1\n" OK_TAIL, 1, "the body 'blockStaticA1' has no fixture"},
    {"mirror of nothing", BLOCK "mirror larvaHeadB larvaHead\n" OK_TAIL, 3, "no body 'larvaHead' to mirror"},
    {"mirror onto a body", BLOCK OK_TAIL "mirror larvaHead blockStaticA1\n", 9, "a second body 'larvaHead'"},
    {"mirror anchor",
     BLOCK
     "body larvaHead type=dynamic\n  fixture circle radius=4\nmirror larvaHeadB blockStaticA1\n"
     "body blockBombPartA1 type=dynamic\n  fixture box width=16 height=16\ndebris blockBombPartA1 8 8\n",
     5, "actor_images.tsv gives 'larvaHeadB' anchorX 0.75; mirroring 'blockStaticA1' needs 1"},
    {"debris of nothing", BLOCK OK_TAIL "debris blockBombPartA9 1 1\n", 9, "no body 'blockBombPartA9'"},
    {"debris of a block", BLOCK OK_TAIL "debris blockStaticA1 1 1\n", 9,
     "debris pieces are dynamic 'blockBombPart...'"},
    {"static debris",
     BLOCK "body larvaHead type=dynamic\n  fixture circle radius=4\nmirror larvaHeadB larvaHead\n"
           "body blockBombPartA1\n  fixture box width=16 height=16\ndebris blockBombPartA1 8 8\n",
     8, "debris pieces are dynamic"},
    {"debris arity", BLOCK OK_TAIL "debris blockBombPartA1 1\n", 9, "expected: debris <bodyID> <x> <y>"},
    {"no debris",
     BLOCK "body larvaHead type=dynamic\n  fixture circle radius=4\nmirror larvaHeadB larvaHead\n"
           "body blockBombPartA1 type=dynamic\n  fixture box width=16 height=16\n",
     7, "no 'debris' pieces"},
    // Values the game refuses to build (its own limits): each would stop Box2D or overrun the field.
    {"circle of radius 1e30", BLOCK OK_TAIL "body sensorBodyMove image=none\n  fixture circle radius=1e30\n",
     10, "a radius of 1e+30"},
    {"tiny circle far from its origin",
     BLOCK OK_TAIL
     "body sensorBodyMove type=dynamic image=none\n  fixture circle x=999 radius=0.25 density=1\n",
     10, "a circle too small for its distance from the body's origin"},
    {"density of 3e38", "body blockStaticA1\n  fixture box width=33 height=33 density=3e38\n" OK_TAIL, 2,
     "a density of 3e+38"},
    {"negative friction", "body blockStaticA1\n  fixture box width=33 height=33 friction=-1\n" OK_TAIL, 2,
     "a friction of -1"},
    {"restitution above 1", "body blockStaticA1\n  fixture box width=33 height=33 restitution=2\n" OK_TAIL, 2,
     "a restitution of 2"},
    {"box beyond the field", "body blockStaticA1\n  fixture box x=3000 width=2 height=2\n" OK_TAIL, 2,
     "a box reaching beyond 1000"},
    {"point at 3e37", BLOCK "  point a 3e37 0\n" OK_TAIL, 3, "the point 'a' lies beyond 1000"},
    {"gravity scale of 1e30",
     "body blockStaticA1 gravityScale=1e30\n  fixture box width=33 height=33\n" OK_TAIL, 1,
     "a gravity scale of 1e+30"},
    {"negative damping", "body blockStaticA1 linearDamping=-1\n  fixture box width=33 height=33\n" OK_TAIL, 1,
     "a damping outside"},
    {"debris far from the bomb", BLOCK OK_TAIL "debris blockBombPartA1 5000 0\n", 9,
     "the debris piece lies beyond 1000"},
};

class BodySourceBad : public ::testing::TestWithParam<BadBodies> {};

}  // namespace

TEST_P(BodySourceBad, NamesFileAndLine) {
    const BadBodies& c = GetParam();
    bodies::BodySet set;
    std::string error;
    // The source is handed over as text; the file name serves the message only, and no such file
    // has to exist.
    EXPECT_FALSE(bodies::parseBodies("bodies.txt", c.text, actors(), &set, &error));
    std::string where = "bodies.txt:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << "error: " << error << "\nexpected to start with: " << where;
    EXPECT_NE(error.find(c.message), std::string::npos) << "error: " << error << "\nexpected: " << c.message;
}

INSTANTIATE_TEST_SUITE_P(Table, BodySourceBad, ::testing::ValuesIn(kBadBodies),
                         [](const ::testing::TestParamInfo<BadBodies>& info) {
                             std::string n;
                             // GoogleTest takes only letters, digits and underscores in a name, so
                             // "not key=value" becomes not_key_value. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (const char* p = info.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// A body of more fixtures, or an assembly of more pieces, than the game builds.
TEST(BodySource, RefusesMoreFixturesOrPiecesThanTheGameBuilds) {
    // The text is an owned string here, since these sources are built in loops and cannot be
    // literals in the table above.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;
    };
    std::string fixtures = "body blockStaticA1\n";
    for (int i = 0; i < 65; ++i) fixtures += "  fixture box width=33 height=33\n";
    std::string pieces = BLOCK OK_TAIL;
    for (int i = 0; i < 256; ++i) pieces += "debris blockBombPartA1 8 8\n";
    const std::vector<Case> cases = {
        {"65 fixtures", fixtures + OK_TAIL, 66, "more than 64 fixtures in 'blockStaticA1'"},
        {"257 debris pieces", pieces, 8 + 256, "more than 256 debris pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bodies::BodySet set;
        std::string error;
        EXPECT_FALSE(bodies::parseBodies("bodies.txt", c.text, actors(), &set, &error));
        EXPECT_EQ(error.rfind("bodies.txt:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
