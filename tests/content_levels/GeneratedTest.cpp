// The files the build writes into app_xml: the body definitions agree with the actor skin table and give
// every body what the game asks of its prefix; the debris assembly fits the bomb; every map (the tutorial and
// the gameplay test maps) is complete and its larva is joined the way its parts' points say; and the
// generators write the same bytes on every run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "LevelsSupport.h"
#include "content/common/Manifest.h"
#include "content/levels/Compiler.h"
#include "support/Command.h"
#include "support/TempDir.h"

using levels_test::Document;
using levels_test::Element;

namespace fs = std::filesystem;

namespace {

// The value ends in a slash, so file names and the "test/" folder are appended to it directly.
const std::string kXml = levels_test::resourceRoot() + "app_xml/";

// The manifest is loaded once, on the first call, and shared by the tests. The expectation stands
// outside the static initialiser, so a failed load is reported in each test that asks for the
// manifest, not just in the first.
const content::Manifest& manifest() {
    static content::Manifest m;
    static std::string error;
    static bool ok = m.load(WRIMBLE_CONTENT_DIR, &error);
    EXPECT_TRUE(ok) << error;
    return m;
}

// Used both for map positions and for positions in a body's own frame; y grows upwards in both, as
// the top-face sums further down rely on.
struct Vec {
    double x = 0, y = 0;
};

// A box uses width, height and angle, a circle uses radius. The angle is in degrees and turns the
// box about its centre.
struct Shape {
    std::string kind;  // "box" or "circle"
    bool sensor = false;
    double density = 0;
    Vec centre;
    double width = 0, height = 0, angle = 0, radius = 0;
};

// One body of bodyData.xml, as the game's reader would fill it.
struct BodyDef {
    // Points into the static document held by bodyDefs(), so it stays valid for the whole run as
    // long as that document is not read again after the map is filled.
    const Element* element = nullptr;
    std::vector<Shape> shapes;
    std::map<std::string, Vec> points;
};

// The elements come as a flat list in file order, so ownership follows from position: a fixture or
// point belongs to the last body seen, and a path to that body's last fixture. Anything before the
// first body is ignored.
const std::map<std::string, BodyDef>& bodyDefs() {
    static std::map<std::string, BodyDef> defs;
    static Document doc;
    // An empty map means nothing has been read yet or the last read gave no bodies. In the second
    // case the next caller reads again and reports the parse failure in its own test.
    if (!defs.empty()) return defs;
    doc = levels_test::readXml(kXml + "bodyData.xml");
    EXPECT_TRUE(doc.ok) << "app_xml/bodyData.xml does not parse";
    BodyDef* current = nullptr;
    for (const Element& e : doc.elements) {
        if (e.name == "body") {
            // Keeping this pointer across later insertions works because std::map never moves its
            // nodes. A bodyID that occurs twice lands in one entry, which keeps the later element
            // and gathers the shapes of both.
            current = &defs[e.get("bodyID")];
            current->element = &e;
        } else if (current && e.name == "fixture") {
            Shape s;
            s.kind = e.get("shape");
            s.sensor = e.get("isSensor") == "true";
            s.density = e.num("density");
            current->shapes.push_back(s);
        } else if (current && e.name == "path" && !current->shapes.empty()) {
            // The path fills in the fixture pushed just before it. A second path for the same
            // fixture would overwrite the first, which is why the structure test below insists on
            // strict pairs.
            Shape& s = current->shapes.back();
            s.centre = {e.num("x"), e.num("y")};
            s.width = e.num("width"), s.height = e.num("height"), s.angle = e.num("angle"),
            s.radius = e.num("radius");
        } else if (current && e.name == "point") {
            current->points[e.get("name")] = {e.num("x"), e.num("y")};
        }
    }
    return defs;
}

bool starts(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // string is not scanned. Longer names match too: "larvaHead" accepts "larvaHeadB", and "block"
    // accepts "blockBombPart", so callers must test the longer prefix first.
    return s.rfind(prefix, 0) == 0;
}

// The part's point in the map, for an item at (x, y) turned counter-clockwise by `rotation` degrees.
Vec toMap(const Element& item, Vec local) {
    // For example, an item at (10, 20) with rotation 90 takes the local point (5, 0) to (10, 25).
    double a = item.num("rotation") * M_PI / 180;
    return {item.num("x") + local.x * std::cos(a) - local.y * std::sin(a),
            item.num("y") + local.x * std::sin(a) + local.y * std::cos(a)};
}

// The inverse of toMap: the offset is taken first and then turned back by the same angle. With the
// item at (10, 20) and rotation 90, the map point (10, 25) has the offset (0, 5) and comes back as
// (5, 0).
Vec toLocal(const Element& item, Vec world) {
    double a = -item.num("rotation") * M_PI / 180;
    double dx = world.x - item.num("x"), dy = world.y - item.num("y");
    return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}

// Supplies the parameters of the GeneratedMap tests. The tutorial is listed without a look at the
// disk, so its tests exist in any case, while the test maps are whatever the folder holds.
std::vector<std::string> generatedMaps() {
    std::vector<std::string> maps = {kXml + "m_000.xml"};
    // With an error code the iterator does not throw: if the folder cannot be opened the loop has
    // no rounds and only the tutorial is left.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kXml + "test", ec))
        if (e.path().extension() == ".xml") maps.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same from machine
    // to machine.
    std::sort(maps.begin(), maps.end());
    return maps;
}

}  // namespace

// The check goes both ways: each table row must have a body with its image and anchor, and each
// body with an image must have a row. Either half alone would let one side hold entries the other
// lacks.
TEST(GeneratedBodies, TakeImagesAndAnchorsFromTheActorTable) {
    const auto& defs = bodyDefs();
    ASSERT_FALSE(defs.empty());
    for (const content::ActorImage& a : manifest().actors()) {
        auto it = defs.find(a.bodyID);
        ASSERT_NE(it, defs.end()) << "no body for the skin of " << a.bodyID;
        const Element& b = *it->second.element;
        EXPECT_EQ(b.get("image"), a.image) << a.bodyID;
        // The attribute is read as a double and narrowed before the comparison, so a decimal such
        // as 0.1, which float and double round differently, does not count as a mismatch.
        EXPECT_FLOAT_EQ(static_cast<float>(b.num("anchorX")), a.anchorX) << a.bodyID;
        EXPECT_FLOAT_EQ(static_cast<float>(b.num("anchorY")), a.anchorY) << a.bodyID;
    }
    for (const auto& [id, def] : defs) {
        // Bodies without an image have no skin and need no row; the move sensor is required to be
        // one of these.
        if (!def.element->has("image")) continue;
        bool listed = false;
        for (const content::ActorImage& a : manifest().actors()) listed = listed || a.bodyID == id;
        EXPECT_TRUE(listed) << id << " has an image that actor_images.tsv does not list";
    }
}

TEST(GeneratedBodies, ShapesLieWithinTheSkinTheTableSizes) {
    for (const content::ActorImage& a : manifest().actors()) {
        const BodyDef& def = bodyDefs().at(a.bodyID);
        // The skin's rectangle in body coordinates: the anchor sits on the body origin.
        double x0 = -a.anchorX * a.width, x1 = x0 + a.width, y0 = -a.anchorY * a.height, y1 = y0 + a.height;
        for (const Shape& s : def.shapes) {
            // Half the shape's extent on each axis, to be laid off on both sides of its centre.
            double hx = s.kind == "box" ? s.width / 2 : s.radius,
                   hy = s.kind == "box" ? s.height / 2 : s.radius;
            // A turned box is measured by its upright bounding box. The absolute cosine and sine
            // make the result right in every quadrant: a box of 8 by 2 turned by 90 degrees has w
            // = 4 and h = 1, and comes out with hx = 1 and hy = 4.
            if (s.kind == "box" && s.angle != 0) {
                double c = std::fabs(std::cos(s.angle * M_PI / 180)),
                       n = std::fabs(std::sin(s.angle * M_PI / 180));
                double w = s.width / 2, h = s.height / 2;
                hx = w * c + h * n, hy = w * n + h * c;
            }
            // Takes up the rounding of the sines and sums, so a shape that ends exactly on the
            // skin's edge still passes.
            const double slack = 1e-6;
            EXPECT_GE(s.centre.x - hx, x0 - slack) << a.bodyID;
            EXPECT_LE(s.centre.x + hx, x1 + slack) << a.bodyID;
            EXPECT_GE(s.centre.y - hy, y0 - slack) << a.bodyID;
            EXPECT_LE(s.centre.y + hy, y1 + slack) << a.bodyID;
        }
        // A block is its skin: the solid box covers the image exactly.
        if (starts(a.bodyID, "block") && !starts(a.bodyID, "blockBombPart")) {
            // The size must be asserted, not just expected, because the first shape is read right
            // after it. Bomb pieces are left out here and need only stay within their skins.
            ASSERT_EQ(def.shapes.size(), 1u) << a.bodyID;
            const Shape& s = def.shapes[0];
            EXPECT_EQ(s.kind, "box");
            EXPECT_FALSE(s.sensor);
            EXPECT_DOUBLE_EQ(s.width, a.width) << a.bodyID;
            EXPECT_DOUBLE_EQ(s.height, a.height) << a.bodyID;
            EXPECT_DOUBLE_EQ(s.centre.x - s.width / 2, x0) << a.bodyID;
            EXPECT_DOUBLE_EQ(s.centre.y - s.height / 2, y0) << a.bodyID;
        }
    }
}

TEST(GeneratedBodies, FileHasTheStructureTheReaderTakes) {
    Document doc = levels_test::readXml(kXml + "bodyData.xml");
    ASSERT_TRUE(doc.ok);
    ASSERT_FALSE(doc.elements.empty());
    EXPECT_EQ(doc.elements[0].name, "bodies");
    // These are the permitted attributes, not the required ones: a missing attribute passes this
    // test, an unknown one fails it.
    const std::map<std::string, std::set<std::string>> known = {
        {"body",
         {"bodyID", "image", "type", "angularDamping", "linearDamping", "shadowLength", "thickness",
          "gravityScale", "allowSleep", "fixedRotation", "bullet", "anchorX", "anchorY"}},
        {"fixture", {"density", "friction", "restitution", "isSensor", "shape"}},
        {"path", {"x", "y", "width", "height", "radius", "angle"}},
        {"point", {"name", "x", "y"}},
    };
    std::string previous;
    // Starts at 1 because element 0 is the root, checked above.
    for (size_t k = 1; k < doc.elements.size(); ++k) {
        const Element& e = doc.elements[k];
        // Fatal, since known.at() below would throw for an unknown name.
        ASSERT_TRUE(known.count(e.name)) << e.name;
        // Fixtures, paths and points are all siblings directly under the body; a path is not
        // nested inside its fixture.
        EXPECT_EQ(e.depth, e.name == "body" ? 1 : 2) << e.name;
        for (const std::string& a : e.attrOrder) EXPECT_TRUE(known.at(e.name).count(a)) << e.name << " " << a;
        // Each fixture's shape follows it at once.
        if (previous == "fixture") {
            EXPECT_EQ(e.name, "path");
        }
        // With the check before it this pairs the two kinds: a fixture followed by another fixture
        // fails above, and a second path after one fixture fails here.
        if (e.name == "path") {
            EXPECT_EQ(previous, "fixture");
        }
        previous = e.name;
    }
}

// The name's prefix decides which rules apply, and the branches are tried in order. blockBombPart
// has to come before the last branch, because its name also starts with "block" but it must be
// dynamic where other blocks must not.
TEST(GeneratedBodies, GiveEachPrefixWhatTheGameAsksOfIt) {
    const auto& defs = bodyDefs();
    for (const auto& [id, def] : defs) {
        const Element& b = *def.element;
        SCOPED_TRACE(id);
        EXPECT_EQ(b.num("shadowLength"), 0);
        int sensors = 0, solids = 0;
        double mass = 0;
        for (const Shape& s : def.shapes) {
            (s.sensor ? sensors : solids) += 1;
            // This is a sum of densities, not a real mass: areas do not enter and sensors count
            // too. It serves only to tell whether some density is above zero.
            mass += s.density;
        }
        if (starts(id, "larva")) {
            EXPECT_EQ(b.get("type"), "dynamic");
            EXPECT_GT(b.num("gravityScale"), 0);
            EXPECT_EQ(sensors, 1) << "one kill sensor";
            EXPECT_GE(solids, 1);
            EXPECT_GT(mass, 0) << "a dynamic body with every density 0 has no rotational inertia";
            // The map test below looks these points up by name. "joint" is where a part is pinned
            // to the next one, so the tail, being last, needs none; only the two end parts have a
            // "leg". The prefixes take in the mirrored parts as well.
            std::vector<std::string> needed = {"back", "tendon", "point0"};
            if (!starts(id, "larvaTail")) needed.push_back("joint");
            if (starts(id, "larvaHead") || starts(id, "larvaTail")) needed.push_back("leg");
            for (const std::string& p : needed) EXPECT_TRUE(def.points.count(p)) << "point " << p;
        } else if (starts(id, "spike")) {
            // Only "dynamic" is ruled out, so any other type passes.
            EXPECT_NE(b.get("type"), "dynamic");
            EXPECT_EQ(sensors, 1) << "the cutter";
            EXPECT_EQ(solids, 0) << "a spike never blocks the larva";
        } else if (id == "sensorBodyMove") {
            EXPECT_EQ(b.get("type"), "dynamic") << "contacts with static blocks need one dynamic body";
            EXPECT_FALSE(b.has("image"));
            ASSERT_EQ(def.shapes.size(), 1u);
            const Shape& s = def.shapes[0];
            EXPECT_TRUE(s.sensor);
            ASSERT_EQ(s.kind, "box");
            // In a leg's frame the face's block begins 5.5 points down; the box must reach clearly into it,
            // stay clear of a block across the gap square, and keep inside the gap square's column.
            EXPECT_LT(s.centre.y - s.height / 2, -5.5 - 2 * 0.32);
            EXPECT_LT(s.centre.y + s.height / 2, 5.5 - 0.7);
            // Adding the centre's distance to half the width gives the farther side, so one
            // comparison covers left and right even when the box is off centre.
            EXPECT_LE(std::fabs(s.centre.x) + s.width / 2, 4.8);
        } else if (starts(id, "blockBombPart")) {
            EXPECT_EQ(b.get("type"), "dynamic");
            EXPECT_GT(b.num("gravityScale"), 0);
            EXPECT_GT(mass, 0);
        } else {
            // An id that fits none of the prefixes ends up here and fails, so a new kind of body
            // needs a branch of its own.
            EXPECT_TRUE(starts(id, "block")) << "a body the game would make a decoration";
            EXPECT_NE(b.get("type"), "dynamic");
            EXPECT_EQ(solids, 1);
            EXPECT_EQ(sensors, 0);
        }
    }
    EXPECT_TRUE(defs.count("blockFinishA1")) << "the finish's check frames are named for it";
}

// The mirrored parts carry the same names with a "B" added. Shapes are compared by index, so both
// versions must list their fixtures in the same order; points are matched by name and may be in
// any order.
TEST(GeneratedBodies, MirroredLarvaPartsNegateEveryX) {
    const auto& defs = bodyDefs();
    for (const char* base : {"larvaHead", "larvaBody", "larvaTail"}) {
        const BodyDef& a = defs.at(base);
        const BodyDef& b = defs.at(std::string(base) + "B");
        SCOPED_TRACE(base);
        EXPECT_EQ(a.element->get("type"), b.element->get("type"));
        EXPECT_EQ(a.element->get("gravityScale"), b.element->get("gravityScale"));
        ASSERT_EQ(a.shapes.size(), b.shapes.size());
        for (size_t k = 0; k < a.shapes.size(); ++k) {
            // A centre at x = 0 passes although its negation is -0.0, because the comparison
            // treats the two zeros as equal.
            EXPECT_DOUBLE_EQ(b.shapes[k].centre.x, -a.shapes[k].centre.x);
            EXPECT_DOUBLE_EQ(b.shapes[k].centre.y, a.shapes[k].centre.y);
            EXPECT_DOUBLE_EQ(b.shapes[k].radius, a.shapes[k].radius);
            EXPECT_EQ(b.shapes[k].sensor, a.shapes[k].sensor);
        }
        ASSERT_EQ(a.points.size(), b.points.size());
        for (const auto& [name, p] : a.points) {
            ASSERT_TRUE(b.points.count(name)) << name;
            EXPECT_DOUBLE_EQ(b.points.at(name).x, -p.x) << name;
            EXPECT_DOUBLE_EQ(b.points.at(name).y, p.y) << name;
        }
    }
}

TEST(GeneratedAssembly, HoldsDebrisPiecesWithinTheBomb) {
    Document doc = levels_test::readXml(kXml + "assembleBlockBomb.xml");
    ASSERT_TRUE(doc.ok);
    std::vector<const Element*> items = doc.all("item");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(doc.all("joint").empty());
    EXPECT_TRUE(doc.all("motion").empty());
    std::set<std::string> ids;
    for (const Element* e : items) {
        std::string body = e->get("bodyID");
        ASSERT_TRUE(starts(body, "blockBombPart")) << body;
        // Fatal, because the loop below fetches the body with at().
        ASSERT_TRUE(bodyDefs().count(body)) << body;
        ids.insert(e->get("displayID"));
        // Each piece's box lies within the bomb's 33-point face, measured from its lower-left corner.
        for (const Shape& s : bodyDefs().at(body).shapes) {
            // For example, a piece at x = 20 whose box is 16 wide and centred at 5 covers 17 to 33
            // and just fits. The tiny margin is for rounding at the edges.
            EXPECT_GE(e->num("x") + s.centre.x - s.width / 2, -1e-9) << body;
            EXPECT_LE(e->num("x") + s.centre.x + s.width / 2, 33 + 1e-9) << body;
            EXPECT_GE(e->num("y") + s.centre.y - s.height / 2, -1e-9) << body;
            EXPECT_LE(e->num("y") + s.centre.y + s.height / 2, 33 + 1e-9) << body;
        }
    }
    // The set drops repeats, so equal sizes mean that no display ID is used twice.
    EXPECT_EQ(ids.size(), items.size());
}

// The parameter is the path of one map file, and each test of the class runs once for every map.
class GeneratedMap : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        doc_ = levels_test::readXml(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so the tests may read
        // elements[0] without checking the parse again.
        ASSERT_TRUE(doc_.ok) << GetParam();
        for (const Element* e : doc_.all("item"))
            if (starts(e->get("bodyID"), "larva")) larva_.push_back(e);
    }
    Document doc_;
    // The larva's parts in file order. The pointers lead into doc_, so doc_ must not be read again
    // or changed once they are collected.
    std::vector<const Element*> larva_;
};

TEST_P(GeneratedMap, IsCompleteAndNamesOnlyKnownThings) {
    const Element& root = doc_.elements[0];
    ASSERT_EQ(root.name, "map");
    EXPECT_GT(root.num("width"), 0);
    // The map is made of squares of 44 points, so both sides must be whole multiples: 264 is 6
    // squares, 270 would fail.
    EXPECT_EQ(std::fmod(root.num("width"), 44), 0);
    EXPECT_EQ(std::fmod(root.num("height"), 44), 0);
    std::map<std::string, std::string> bodyOf;
    for (const Element* e : doc_.all("item")) {
        std::string id = e->get("displayID"), body = e->get("bodyID");
        EXPECT_TRUE(bodyDefs().count(body)) << body;
        // emplace leaves an existing entry alone and returns false, which is how a repeated ID
        // shows.
        EXPECT_TRUE(bodyOf.emplace(id, body).second) << "display ID used twice: " << id;
        // Joints name a larva part's point as the ID, a dot and the point's name. A dot inside an
        // ID would split at the wrong place and make a bomb's or spike's joint look like one of
        // the larva's.
        EXPECT_EQ(id.find('.'), std::string::npos) << id;
        // The reserved form is N and exactly three digits: N012 is refused, while N12 and L01 are
        // allowed.
        bool generatedForm = id.size() == 4 && id[0] == 'N' && std::isdigit(id[1]) && std::isdigit(id[2]) &&
                             std::isdigit(id[3]);
        EXPECT_FALSE(generatedForm) << id << " would clash with the names the game makes";
        EXPECT_FALSE(starts(body, "blockBomb") && !starts(body, "blockBombA")) << body;
    }
    for (const Element* m : doc_.all("motion")) {
        // An unknown ID yields an empty body name here, which matches neither prefix and so fails
        // the next check.
        std::string body = bodyOf[m->get("displayID")];
        EXPECT_TRUE(starts(body, "blockDynamic") || starts(body, "blockBombA")) << m->get("displayID");
        // The added bar ends the last piece like the others, so the loop needs no special case:
        // "0,0|1,0" becomes "0,0|1,0|" and gives "0,0" and "1,0".
        std::string move = m->get("move") + "|";
        for (size_t a = 0, b; (b = move.find('|', a)) != std::string::npos; a = b + 1) {
            std::string piece = move.substr(a, b - a);
            int x = 0, y = 0;
            char tail = 0;
            // The extra %c catches trailing text. "1,0" converts 2 values and passes, "1,0x"
            // converts 3, "1" converts 1, and an empty piece gives EOF.
            EXPECT_EQ(std::sscanf(piece.c_str(), "%d,%d%c", &x, &y, &tail), 2) << piece;
        }
    }
    std::map<std::string, int> carried;
    for (const Element* j : doc_.all("joint")) {
        std::string start = j->get("startID");
        // A dot marks a joint of the larva, which the next two tests cover. The joints left are
        // the ones that carry a bomb's count or a spike's phase.
        if (start.find('.') != std::string::npos) continue;
        EXPECT_EQ(j->get("jointType"), "revolute");
        std::string body = bodyOf[start];
        EXPECT_TRUE(starts(body, "blockBombA") || starts(body, "spike")) << start;
        carried[start] += 1;
    }
    for (const auto& [id, body] : bodyOf) {
        if (starts(body, "blockBombA") || starts(body, "spike")) {
            // An ID with no such joint is created here with the value 0, so a missing joint is
            // reported just like a doubled one.
            EXPECT_EQ(carried[id], 1) << id << " needs exactly one count or phase";
        }
    }
}

TEST_P(GeneratedMap, HasTheFifteenPartLarvaAndItsFortyTwoJoints) {
    ASSERT_EQ(larva_.size(), 15u);
    std::vector<const Element*> items = doc_.all("item");
    auto first = std::find(items.begin(), items.end(), larva_[0]);
    // Makes sure 15 items remain from the head on, since the loop below reads that many through
    // the iterator.
    ASSERT_LE(first + 15, items.end());
    // The head alone decides the direction; every other part must then have the same suffix, so a
    // larva of mixed parts fails.
    bool mirrored = larva_[0]->get("bodyID") == "larvaHeadB";
    std::string suffix = mirrored ? "B" : "";
    for (int k = 0; k < 15; ++k) {
        // Compares pointers: both lists point at the same elements of doc_, so equality means the
        // very same item and not just one that looks alike.
        EXPECT_EQ(*(first + k), larva_[k]) << "the larva's items follow each other";
        EXPECT_EQ(larva_[k]->get("bodyID"), (k == 0    ? "larvaHead"
                                             : k == 14 ? "larvaTail"
                                                       : "larvaBody") +
                                                suffix);
    }
    int revolute = 0, distance = 0;
    for (const Element* j : doc_.all("joint")) {
        if (j->get("startID").find('.') == std::string::npos) continue;
        (j->get("jointType") == "revolute" ? revolute : distance) += 1;
    }
    // Fifteen parts in a row have 14 neighbouring pairs, which makes one revolute joint for each
    // pair; the distance joints are twice that number.
    EXPECT_EQ(revolute, 14);
    EXPECT_EQ(distance, 28);
}

TEST_P(GeneratedMap, LarvaRestsOnOneTopFaceWithItsJointsClosed) {
    ASSERT_EQ(larva_.size(), 15u);
    const auto& defs = bodyDefs();
    std::map<std::string, const Element*> byID;
    for (const Element* e : larva_) byID[e->get("displayID")] = e;

    // Both feet 5.5 points above one block's top face, 22 points apart.
    const Element& head = *larva_[0];
    const Element& tail = *larva_[14];
    // In the tutorial the head is at y = 93.5, so the top face is at 88, two squares of 44 up.
    double top = head.num("y") - 5.5;
    EXPECT_EQ(std::fmod(top, 44), 0);
    EXPECT_DOUBLE_EQ(tail.num("y"), head.num("y"));
    EXPECT_NEAR(std::fabs(head.num("x") - tail.num("x")), 22, 1e-9);
    // The left side of the square that holds the leftmost foot. With feet at 71.5 and 49.5, 49.5 /
    // 44 is 1.125, which rounds down to 1 and gives 44.
    double left = std::floor(std::min(head.num("x"), tail.num("x")) / 44) * 44;
    const Element* block = nullptr;
    // A block's y is its lower edge and it is 33 high, so the one at y = 55 has its top at 88.
    // Exact comparison fits here because these are whole numbers.
    for (const Element* e : doc_.all("item"))
        if (starts(e->get("bodyID"), "block") && e->num("x") == left && e->num("y") + 33 == top) block = e;
    EXPECT_NE(block, nullptr) << "no block under the larva";

    for (const Element* j : doc_.all("joint")) {
        std::string start = j->get("startID");
        size_t dot = start.find('.');
        if (dot == std::string::npos) continue;
        // at() throws for an ID that is not one of the larva's parts, which fails the test.
        const Element& a = *byID.at(start.substr(0, dot));
        std::string endID = j->get("endID");
        const Element& b = *byID.at(endID.substr(0, endID.find('.')));
        const BodyDef& da = defs.at(a.get("bodyID"));
        const BodyDef& db = defs.at(b.get("bodyID"));
        SCOPED_TRACE(start + " -> " + endID);
        if (j->get("jointType") == "revolute") {
            // The anchor at the start part's "joint" point must be where the next part's chain end is: 3.4
            // points along its length towards the head for a segment, 4 points above the foot for the tail.
            Vec anchor = toMap(a, da.points.at("joint"));
            // The pin's position goes from the start part's frame to the map and from there into
            // the end part's frame, so both parts' places and rotations are tested in one
            // comparison.
            Vec local = toLocal(b, anchor);
            Vec expected = starts(b.get("bodyID"), "larvaTail")
                               ? Vec{0, 4}
                               : Vec{-db.points.at("joint").x, -db.points.at("joint").y};
            EXPECT_NEAR(local.x, expected.x, 0.05);
            EXPECT_NEAR(local.y, expected.y, 0.05);
            // Within the 45-degree limits the game sets around straight.
            double d = std::fmod(a.num("rotation") - b.num("rotation") + 540, 360) - 180;
            EXPECT_LE(std::fabs(d), 45);
        } else {
            // The name after the dot in startID is used for both parts, so such a joint runs
            // between points of the same name.
            std::string point = start.substr(dot + 1);
            Vec pa = toMap(a, da.points.at(point)), pb = toMap(b, db.points.at(point));
            double length = std::hypot(pa.x - pb.x, pa.y - pb.y);
            // The springs (7 and 6.6 points) start bent round the arch, never far from their lengths.
            EXPECT_GT(length, 4.5);
            EXPECT_LT(length, 8.5);
        }
    }
}

TEST_P(GeneratedMap, TestMapsCarryTheirSolutions) {
    std::vector<const Element*> solutions = doc_.all("solution");
    if (fs::path(GetParam()).filename() == "m_000.xml") {
        EXPECT_TRUE(solutions.empty()) << "the tutorial plays its own script";
        return;
    }
    ASSERT_FALSE(solutions.empty());
    for (const Element* s : solutions) {
        EXPECT_TRUE(s->get("expect") == "win" || s->get("expect") == "fail" || s->get("expect") == "none");
        std::istringstream taps(s->get("taps"));
        // Starting at -1 lets a first tap at 0 pass. From then on the times must rise strictly: "0
        // 1.5 1.5" fails at the third.
        double t = 0, last = -1;
        int n = 0;
        // Reading stops at the end or at the first word that is not a number, and the count after
        // the loop catches a list that gave no times.
        while (taps >> t) {
            EXPECT_GT(t, last);
            last = t, ++n;
        }
        EXPECT_GT(n, 0) << s->get("name");
    }
}

// The list of maps is taken at start-up, so the files must be built before the test program runs.
// The file's stem becomes part of the test's name, and GoogleTest accepts only unique names of
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(AppXml, GeneratedMap, ::testing::ValuesIn(generatedMaps()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).stem().string();
                         });

// The parameterised tests run on whatever files exist, so a map that was never built would just
// drop out of them unnoticed. Naming the maps here turns that into a failure.
TEST(GeneratedMaps, IncludeTheGameplayTestMaps) {
    for (const char* name : {"t_row", "t_stepUp", "t_edge", "t_under", "t_mirror", "t_lone", "t_ferry",
                             "t_bomb", "t_spike", "t_gap", "t_crush"})
        EXPECT_TRUE(levels_test::exists(kXml + "test/" + name + ".xml")) << name;
}

TEST(GeneratedMaps, TutorialIsTheVerifiedLayout) {
    Document doc = levels_test::readXml(kXml + "m_000.xml");
    ASSERT_TRUE(doc.ok);
    EXPECT_EQ(doc.elements[0].num("width"), 264);
    EXPECT_EQ(doc.elements[0].num("height"), 176);
    struct Expected {
        const char* body;
        // Each y is 11 above a multiple of 44, which puts the tops of the 33-point blocks on the
        // grid lines: 55 + 33 = 88 and 99 + 33 = 132. The square at x = 132 stays empty between
        // the moving block at 88 and the next one at 176.
        double x, y;
    } blocks[] = {{"blockFinishA1", 0, 99},
                  {"blockStaticA1", 44, 55},
                  {"blockDynamicA1", 88, 55},
                  {"blockStaticA1", 176, 55},
                  {"blockStaticA1", 220, 55}};
    // The list check only shows that the blocks present are expected ones; the count is what
    // notices a missing block.
    int found = 0;
    std::string ferry;
    for (const Element* e : doc.all("item")) {
        if (!starts(e->get("bodyID"), "block")) continue;
        ++found;
        bool listed = false;
        for (const Expected& b : blocks)
            listed = listed || (e->get("bodyID") == b.body && e->num("x") == b.x && e->num("y") == b.y);
        EXPECT_TRUE(listed) << e->get("displayID");
        // The ID is taken from the file, so the test ties the motion to the moving block without
        // fixing what that block is called.
        if (e->get("bodyID") == "blockDynamicA1") ferry = e->get("displayID");
    }
    EXPECT_EQ(found, 5);
    std::vector<const Element*> motions = doc.all("motion");
    ASSERT_EQ(motions.size(), 1u);
    EXPECT_EQ(motions[0]->get("displayID"), ferry);
    EXPECT_EQ(motions[0]->get("move"), "0,0|0,0|1,0|1,0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0");
    const Element* head = doc.find("item", "displayID", "L01");
    const Element* tail = doc.find("item", "displayID", "L15");
    ASSERT_TRUE(head && tail);
    EXPECT_EQ(head->get("bodyID"), "larvaHead");
    // The feet are 71.5 - 49.5 = 22 apart, and 93.5 is 5.5 above the top face at 88, the stance
    // the map test asks of every larva.
    EXPECT_DOUBLE_EQ(head->num("x"), 71.5);
    EXPECT_DOUBLE_EQ(head->num("y"), 93.5);
    EXPECT_DOUBLE_EQ(tail->num("x"), 49.5);
    EXPECT_DOUBLE_EQ(tail->num("y"), 93.5);
}

namespace {

// Unlike generatedMaps(), this uses the throwing iterator, so a missing source folder fails the
// test instead of giving a shorter list.
std::vector<std::string> levelSources() {
    std::vector<std::string> out;
    for (const char* dir : {"/levels/maps", "/levels/test"})
        for (const auto& e : fs::directory_iterator(std::string(WRIMBLE_CONTENT_DIR) + dir))
            if (e.path().extension() == ".lvl") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Each source is compiled twice into separate folders. Comparing the two results shows output that
// varies between runs; comparing with the built file shows a build that is older than its source.
TEST(GeneratedFiles, MapsAreTheSameOnEveryRun) {
    wtest::TempDir a, b;
    std::vector<std::string> sources = levelSources();
    ASSERT_FALSE(sources.empty());
    for (const std::string& source : sources) {
        fs::path p(source);
        std::string stem = p.stem().string();
        // Sources under test are built into the test folder, the others straight into app_xml, so
        // the parent folder's name decides where to look.
        bool test = p.parent_path().filename() == "test";
        std::string built = kXml + (test ? "test/" : "") + stem + ".xml";
        std::string log;
        for (const wtest::TempDir* dir : {&a, &b})
            ASSERT_EQ(wtest::runCommand(
                          std::string(WRIMBLE_LEVELC) + " " + source + " " + *dir / (stem + ".xml"), &log),
                      0)
                << log;
        std::string first = wtest::readFile(a / (stem + ".xml"));
        // Without this, empty files would compare equal and pass.
        EXPECT_FALSE(first.empty()) << stem;
        EXPECT_EQ(first, wtest::readFile(b / (stem + ".xml"))) << stem;
        EXPECT_EQ(first, wtest::readFile(built)) << stem << ": the build's map is not its source's";
    }
}

// The build of the game's levels and test maps prints nothing for their designer: every climb the compiler
// would warn of is either given the time it needs or named in its source as the level's trap.
TEST(GeneratedFiles, EveryLevelCompilesWithoutAWarning) {
    wtest::TempDir dir;
    for (const std::string& source : levelSources()) {
        std::string error;
        std::vector<std::string> warnings;
        // Calls the compiler as a library, because the warnings come back in a list that way. All
        // sources write to the same map.xml, whose contents do not matter here.
        ASSERT_TRUE(levels::compileFile(source, dir / "map.xml", &error, &warnings)) << error;
        // A non-fatal failure for each warning, so one run lists them all.
        for (const std::string& warning : warnings) ADD_FAILURE() << warning;
    }
}

TEST(GeneratedFiles, BodyDefinitionsAreTheSameOnEveryRun) {
    wtest::TempDir a, b;
    std::string source = std::string(WRIMBLE_CONTENT_DIR) + "/bodies/bodies.txt";
    for (const wtest::TempDir* dir : {&a, &b}) {
        std::string log;
        ASSERT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                        " --source " + source + " --out " + dir->path(),
                                    &log),
                  0)
            << log;
    }
    // One run of the generator writes both files, so both are compared from the same two runs.
    for (const char* name : {"bodyData.xml", "assembleBlockBomb.xml"}) {
        std::string first = wtest::readFile(a / name);
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, wtest::readFile(b / name)) << name;
        EXPECT_EQ(first, wtest::readFile(kXml + name)) << name << ": the build's file is not its source's";
    }
}

// The project's own source with one value the game cannot build: the generator says so and fails.
TEST(GeneratedFiles, BodyGeneratorRefusesValuesTheGameCannotBuild) {
    const std::string real = wtest::readFile(std::string(WRIMBLE_CONTENT_DIR) + "/bodies/bodies.txt");
    const std::string from = "fixture circle radius=3.6";
    const size_t at = real.find(from);
    ASSERT_NE(at, std::string::npos) << "bodies.txt no longer has the larva part's circle";
    const int line =
        1 + static_cast<int>(std::count(real.begin(), real.begin() + static_cast<long>(at), '\n'));
    wtest::TempDir dir;
    const std::string source = dir / "bodies.txt";
    // The edit is made on a temporary copy of the text, and only the first match is changed.
    wtest::writeFile(source, std::string(real).replace(at, from.size(), "fixture circle radius=1e30"));
    std::string log;
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --source " + source + " --out " + (dir / "out"),
                                &log),
              1);
    // The generator prints the number as 1e+30 although the source spells it 1e30. The expected
    // text starts with file and line, so the place of the error is tested along with its reason.
    EXPECT_NE(log.find(source + ":" + std::to_string(line) + ": the fixture has a radius of 1e+30"),
              std::string::npos)
        << log;
}

// A failed run leaves whatever stands at the outputs as it was: files of an earlier run or of somebody else.
TEST(GeneratedFiles, BodyGeneratorRefusesABadSourceAndLeavesTheOutputsAsTheyWere) {
    wtest::TempDir dir;
    std::string source = dir / "bodies.txt";
    wtest::writeFile(source, "body blockStaticA1\n  fixture triangle\n");
    // A marker at one output and nothing at the other: the failed run must neither change the
    // first nor create the second.
    wtest::writeFile(dir / "bodyData.xml", "<bodies/>");
    std::string log;
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --source " + source + " --out " + dir.path(),
                                &log),
              1);
    EXPECT_NE(log.find(source + ":2: expected: fixture box|circle"), std::string::npos) << log;
    EXPECT_EQ(wtest::readFile(dir / "bodyData.xml"), "<bodies/>");
    EXPECT_FALSE(levels_test::exists(dir / "assembleBlockBomb.xml"));

    // Outputs of a good run stay when a later run fails, and so does a fifo standing at one of them.
    const std::string good = std::string(WRIMBLE_CONTENT_DIR) + "/bodies/bodies.txt";
    ASSERT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --source " + good + " --out " + dir.path(),
                                &log),
              0)
        << log;
    // Real output is kept as the reference now, so the second failed run is tested against files
    // the generator wrote itself.
    const std::string bodies = wtest::readFile(dir / "bodyData.xml");
    const std::string assembly = wtest::readFile(dir / "assembleBlockBomb.xml");
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --source " + source + " --out " + dir.path(),
                                &log),
              1);
    EXPECT_EQ(wtest::readFile(dir / "bodyData.xml"), bodies);
    EXPECT_EQ(wtest::readFile(dir / "assembleBlockBomb.xml"), assembly);

    // A fresh folder, so that the fifo is its only entry and the count below can be exact.
    wtest::TempDir other;
    // Opening a fifo for writing normally blocks until a reader comes, so the generator has to
    // look at what stands there before it opens it.
    ASSERT_EQ(::mkfifo((other / "bodyData.xml").c_str(), 0600), 0);
    log.clear();
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --source " + good + " --out " + other.path(),
                                &log),
              1);
    EXPECT_NE(log.find("bodyData.xml: is not a regular file; it is not written over"), std::string::npos)
        << log;
    // symlink_status looks at the entry itself and does not follow a link, so a link put in the
    // fifo's place would not pass.
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(other / "bodyData.xml")));
    EXPECT_FALSE(levels_test::exists(other / "assembleBlockBomb.xml")) << "both are written, or neither";
    std::error_code ec;
    // The one entry is the fifo. If the folder could not be read the distance would be 0, which
    // fails as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other.path(), ec),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left behind";

    // Nor is the source read from anything but a regular file.
    log.clear();
    // /dev/zero never ends, so a generator that tried to read it to the end would not return.
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR +
                                    " --source /dev/zero --out " + other.path(),
                                &log),
              1);
    EXPECT_NE(log.find("/dev/zero: cannot read the body source: not a regular file"), std::string::npos)
        << log;
    log.clear();
    // Leaving out --source and --out is a mistake in the call and gives exit code 2, which keeps
    // it apart from the 1 for a source or output that was refused.
    EXPECT_EQ(wtest::runCommand(std::string(WRIMBLE_BODYGEN) + " --content " + WRIMBLE_CONTENT_DIR, &log), 2);
    EXPECT_NE(log.find("usage: wrimble_bodygen"), std::string::npos) << log;
}
