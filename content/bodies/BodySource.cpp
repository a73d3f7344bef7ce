/*
 * Reads a line-based description of physics bodies into a BodySet and writes that set out as two
 * XML texts, the bodies and the pieces of the bomb. The first word of a line picks a handler in
 * Parser, and `current_` carries the latest body on to the fixture and point lines below it. A
 * line can refer only to bodies above it. The first fault ends the parse with a message giving
 * name and line number, while checks that need the whole text run after the last line. The writers
 * check nothing themselves and count on a set that parseBodies accepted.
 */
#include "content/bodies/BodySource.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "Classes/mezarinCppLibs/physics/MZBodyLimits.h"

namespace bodies {

namespace {

// Shortest text that reads back as the same value; "-0" becomes "0".
std::string num(double v) {
    // Enough for any double: the longest shortest-form text has 24 characters. to_chars ignores
    // the locale, so the decimal sign is always a dot.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v);
    return std::string(buf, r.ptr);
}

// Floats need their own overload: 0.1f comes out as "0.1" here, but widened to double for num it
// would be "0.10000000149011612".
std::string numf(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0f : v);
    return std::string(buf, r.ptr);
}

// from_chars accepts no leading plus, hence the skip. The whole text has to be used up, so "12px"
// is refused, and isfinite turns away "inf" and "nan", which from_chars does read. `out` may
// already be changed when this returns false, so callers must drop the value.
bool toNumber(const std::string& t, double* out) {
    if (t.empty()) return false;
    const char* begin = t.c_str() + (t[0] == '+' ? 1 : 0);
    auto r = std::from_chars(begin, t.c_str() + t.size(), *out);
    return r.ec == std::errc() && r.ptr == t.c_str() + t.size() && std::isfinite(*out);
}

// Only the two lowercase words count; anything else leaves `out` as it was.
bool toBool(const std::string& t, bool* out) {
    if (t != "true" && t != "false") return false;
    *out = t == "true";
    return true;
}

// Body identifiers and point names: letters, digits and '_'. They are written into the XML as they are, and
// the game joins them with "." in joint anchors ("L01.joint").
bool isName(const std::string& t) {
    if (t.empty()) return false;
    // unsigned char matters, as isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (unsigned char c : t)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// The game's own limits (MZBodyLimits.h): a body outside them is one the game refuses to build.
using mzlimits::within;

std::string limitText(double low, double high) {
    return " (" + num(low) + " to " + num(high) + ")";
}

// Returns a phrase that completes "the fixture has ...", or an empty string when nothing is wrong.
// Any shape other than "box" is measured as a circle, so the caller must have settled the shape
// first.
std::string fixtureFault(const Fixture& f) {
    if (!within(f.density, 0, mzlimits::MAX_DENSITY))
        return "a density of " + num(f.density) + limitText(0, mzlimits::MAX_DENSITY);
    if (!within(f.friction, 0, mzlimits::MAX_FRICTION))
        return "a friction of " + num(f.friction) + limitText(0, mzlimits::MAX_FRICTION);
    if (!within(f.restitution, 0, mzlimits::MAX_RESTITUTION))
        return "a restitution of " + num(f.restitution) + limitText(0, mzlimits::MAX_RESTITUTION);
    if (f.shape == "box") {
        // A side may be twice the reach because a box centred on the origin extends half its side
        // each way. A radius is measured from the centre, so its limit below is the reach itself.
        if (!within(f.width, mzlimits::MIN_SIZE, 2 * mzlimits::MAX_REACH) ||
            !within(f.height, mzlimits::MIN_SIZE, 2 * mzlimits::MAX_REACH))
            return "a box side outside" + limitText(mzlimits::MIN_SIZE, 2 * mzlimits::MAX_REACH);
        // Half the diagonal is the radius of the circle around the box, so the result holds for
        // any angle: a 30x40 box counts as reaching 25 points from its centre.
        if (!mzlimits::withinReach(f.x, f.y, std::hypot(f.width, f.height) / 2))
            return "a box reaching beyond " + num(mzlimits::MAX_REACH) + " points from the body's origin";
        if (!mzlimits::keepsInertia(mzlimits::boxInertiaPerMass(f.width, f.height), f.x, f.y))
            return "a box too small for its distance from the body's origin (no rotational inertia)";
    } else {
        if (!within(f.radius, mzlimits::MIN_SIZE, mzlimits::MAX_REACH))
            return "a radius of " + num(f.radius) + limitText(mzlimits::MIN_SIZE, mzlimits::MAX_REACH);
        if (!mzlimits::withinReach(f.x, f.y, f.radius))
            return "a circle reaching beyond " + num(mzlimits::MAX_REACH) + " points from the body's origin";
        if (!mzlimits::keepsInertia(mzlimits::circleInertiaPerMass(f.radius), f.x, f.y))
            return "a circle too small for its distance from the body's origin (no rotational inertia)";
    }
    return "";
}

// Completes "the body ... has ..." in the same manner. Gravity scale may be negative, with the
// same limit on both sides; damping may not.
std::string bodyValueFault(const Body& b) {
    if (!within(b.linearDamping, 0, mzlimits::MAX_DAMPING) ||
        !within(b.angularDamping, 0, mzlimits::MAX_DAMPING))
        return "a damping outside" + limitText(0, mzlimits::MAX_DAMPING);
    if (!within(b.gravityScale, -mzlimits::MAX_GRAVITY_SCALE, mzlimits::MAX_GRAVITY_SCALE))
        return "a gravity scale of " + num(b.gravityScale);
    return "";
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

// Parses one text into one set. It keeps references to the name and the actor list and pointers to
// the set and error, so all four must outlive it.
class Parser {
public:
    Parser(const std::string& name, const std::vector<content::ActorImage>& actors, BodySet* set,
           std::string* error)
        : name_(name), actors_(actors), set_(set), error_(error) {}

    bool run(const std::string& text);

private:
    // Always returns false, so a handler can report and give up in one return statement. The
    // message looks like "name:12: text".
    bool fail(int line, const std::string& message) {
        *error_ = name_ + ":" + std::to_string(line) + ": " + message;
        return false;
    }
    bool notAName(int line, const std::string& text) {
        return fail(line, "'" + text + "' is not a name (letters, digits, _)");
    }
    bool body(int line, const std::vector<std::string>& w);
    bool fixture(int line, const std::vector<std::string>& w);
    bool point(int line, const std::vector<std::string>& w);
    bool mirror(int line, const std::vector<std::string>& w);
    bool debris(int line, const std::vector<std::string>& w);
    bool skin(int line, Body* b);
    Body* find(const std::string& id);

    const std::string& name_;
    const std::vector<content::ActorImage>& actors_;
    BodySet* set_;
    std::string* error_;
    // Points into set_->bodies, where a push_back can move every element. So body() takes the
    // address anew after adding, and mirror() clears it.
    Body* current_ = nullptr;  // the body that fixture and point lines belong to
};

// The pointer is good only until the next body is added. Callers use it within their own line.
Body* Parser::find(const std::string& id) {
    for (Body& b : set_->bodies)
        if (b.id == id) return &b;
    return nullptr;
}

bool Parser::run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A '#' starts a comment anywhere on the line, even inside a value. Without one, find
        // gives npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        // Splitting on white space also drops a carriage return at the line end. It means that "x
        // = 5" is three words and is refused, so key, sign and value must be written together.
        std::istringstream ws(line);
        std::vector<std::string> w;
        std::string word;
        while (ws >> word) w.push_back(word);
        if (w.empty()) continue;
        bool ok =
            w[0] == "body"      ? body(number, w)
            : w[0] == "fixture" ? fixture(number, w)
            : w[0] == "point"   ? point(number, w)
            : w[0] == "mirror"  ? mirror(number, w)
            : w[0] == "debris"
                ? debris(number, w)
                : fail(number, "unknown line '" + w[0] + "' (known: body, fixture, point, mirror, debris)");
        if (!ok) return false;
    }
    int last = std::max(number, 1);
    // The other half of the check in skin(): there a body with an image needs a row, here every
    // row needs a body.
    for (const content::ActorImage& a : actors_)
        if (!find(a.bodyID))
            return fail(last, "actor_images.tsv has a skin for '" + a.bodyID + "' but no body defines it");
    // Can only be judged now, since fixtures follow their body. The stored line points the message
    // at the body itself.
    for (const Body& b : set_->bodies)
        if (b.fixtures.empty()) return fail(b.line, "the body '" + b.id + "' has no fixture");
    if (set_->debris.empty()) return fail(last, "no 'debris' pieces for the bomb's assembly");
    return true;
}

// Makes the body and the actor list agree. With image=none a row for the body is an error;
// otherwise the first matching row supplies image and anchors, and having no row is an error.
bool Parser::skin(int line, Body* b) {
    if (!b->hasImage) {
        for (const content::ActorImage& a : actors_)
            if (a.bodyID == b->id)
                return fail(line, "'" + b->id + "' has a skin in actor_images.tsv; drop image=none");
        return true;
    }
    for (const content::ActorImage& a : actors_) {
        if (a.bodyID != b->id) continue;
        b->image = a.image;
        b->anchorX = a.anchorX;
        b->anchorY = a.anchorY;
        return true;
    }
    return fail(line, "actor_images.tsv has no skin for '" + b->id + "' (add a row there, or image=none)");
}

bool Parser::body(int line, const std::vector<std::string>& w) {
    if (w.size() < 2) return fail(line, "expected: body <bodyID> [key=value ...]");
    if (!isName(w[1])) return notAName(line, w[1]);
    // Mirrored bodies are in the same list, so their names are taken too.
    if (find(w[1])) return fail(line, "a second body '" + w[1] + "'");
    // Filled locally and added only after every check, so a faulty body never enters the set.
    Body b;
    b.id = w[1];
    b.line = line;
    for (size_t k = 2; k < w.size(); ++k) {
        // Splits at the first '=', so any further one belongs to the value.
        size_t eq = w[k].find('=');
        if (eq == std::string::npos) return fail(line, "'" + w[k] + "' is not key=value");
        std::string key = w[k].substr(0, eq), value = w[k].substr(eq + 1);
        bool ok = true;
        if (key == "type") {
            ok = value == "static" || value == "dynamic";
            b.dynamic = value == "dynamic";
        } else if (key == "image") {
            // "none" is the only value allowed, because picture names come from the actor list.
            ok = value == "none";
            b.hasImage = false;
        } else if (key == "gravityScale") {
            ok = toNumber(value, &b.gravityScale);
        } else if (key == "linearDamping") {
            ok = toNumber(value, &b.linearDamping);
        } else if (key == "angularDamping") {
            ok = toNumber(value, &b.angularDamping);
        } else if (key == "shadowLength") {
            ok = toNumber(value, &b.shadowLength);
        } else if (key == "thickness") {
            ok = toNumber(value, &b.thickness);
        } else if (key == "allowSleep") {
            ok = toBool(value, &b.allowSleep);
        } else if (key == "fixedRotation") {
            ok = toBool(value, &b.fixedRotation);
        } else if (key == "bullet") {
            ok = toBool(value, &b.bullet);
        } else {
            return fail(line, "unknown body key '" + key + "'");
        }
        if (!ok) return fail(line, "bad value '" + value + "' for " + key);
    }
    // Runs once after all keys, so the order of keys does not matter and a repeated key is judged
    // by its last value.
    const std::string fault = bodyValueFault(b);
    if (!fault.empty()) return fail(line, "the body '" + b.id + "' has " + fault);
    if (!skin(line, &b)) return false;
    // The push may reallocate the vector, which is why the address is taken from back() afterwards
    // and not kept from before.
    set_->bodies.push_back(b);
    current_ = &set_->bodies.back();
    return true;
}

bool Parser::fixture(int line, const std::vector<std::string>& w) {
    // Also refuses a fixture right after a mirror line, which leaves no current body.
    if (!current_) return fail(line, "a fixture before any body");
    if (w.size() < 2 || (w[1] != "box" && w[1] != "circle"))
        return fail(line, "expected: fixture box|circle key=value ...");
    Fixture f;
    f.shape = w[1];
    bool box = f.shape == "box";
    for (size_t k = 2; k < w.size(); ++k) {
        size_t eq = w[k].find('=');
        if (eq == std::string::npos) return fail(line, "'" + w[k] + "' is not key=value");
        std::string key = w[k].substr(0, eq), value = w[k].substr(eq + 1);
        // Picks the field that the key fills, or null for a key that the shape lacks: "radius" on
        // a box and "width" or "angle" on a circle both end as unknown keys.
        double* target = key == "x"                ? &f.x
                         : key == "y"              ? &f.y
                         : key == "density"        ? &f.density
                         : key == "friction"       ? &f.friction
                         : key == "restitution"    ? &f.restitution
                         : box && key == "width"   ? &f.width
                         : box && key == "height"  ? &f.height
                         : box && key == "angle"   ? &f.angle
                         : !box && key == "radius" ? &f.radius
                                                   : nullptr;
        bool ok = false;
        if (key == "sensor")
            ok = toBool(value, &f.sensor);
        else if (target)
            ok = toNumber(value, target);
        else
            return fail(line, "unknown " + f.shape + " fixture key '" + key + "'");
        if (!ok) return fail(line, "bad value '" + value + "' for " + key);
    }
    // Comes before the limit checks so that a zero or negative size gets this plainer message.
    if (box && (f.width <= 0 || f.height <= 0)) return fail(line, "a box needs a width and a height above 0");
    if (!box && f.radius <= 0) return fail(line, "a circle needs a radius above 0");
    const std::string fault = fixtureFault(f);
    if (!fault.empty()) return fail(line, "the fixture has " + fault);
    // Tested before adding, so a body holds at most MAX_FIXTURES.
    if (static_cast<int>(current_->fixtures.size()) >= mzlimits::MAX_FIXTURES)
        return fail(line, "more than " + std::to_string(mzlimits::MAX_FIXTURES) + " fixtures in '" +
                              current_->id + "'");
    current_->fixtures.push_back(f);
    return true;
}

bool Parser::point(int line, const std::vector<std::string>& w) {
    if (!current_) return fail(line, "a point before any body");
    NamedPoint p;
    if (w.size() != 4 || !toNumber(w[2], &p.x) || !toNumber(w[3], &p.y))
        return fail(line, "expected: point <name> <x> <y>");
    p.name = w[1];
    if (!isName(p.name)) return notAName(line, p.name);
    if (!mzlimits::withinReach(p.x, p.y))
        return fail(line, "the point '" + p.name + "' lies beyond " + num(mzlimits::MAX_REACH) +
                              " points from the body's origin");
    // Names need to be unique only within one body; another body may use the same name.
    for (const NamedPoint& other : current_->points)
        if (other.name == p.name)
            return fail(line, "a second point '" + p.name + "' in '" + current_->id + "'");
    current_->points.push_back(p);
    return true;
}

// Adds a left-right reflected copy of an earlier body, with its points and physical values.
// Nothing can be adjusted on the line itself, which takes exactly two names.
bool Parser::mirror(int line, const std::vector<std::string>& w) {
    if (w.size() != 3) return fail(line, "expected: mirror <new bodyID> <bodyID>");
    if (!isName(w[1])) return notAName(line, w[1]);
    if (find(w[1])) return fail(line, "a second body '" + w[1] + "'");
    const Body* from = find(w[2]);
    if (!from) return fail(line, "no body '" + w[2] + "' to mirror");
    Body b = *from;
    b.id = w[1];
    b.line = line;
    // Reflection about the vertical axis: a fixture at x=5 with angle 30 moves to x=-5 with angle
    // -30. Heights and sizes stay, and a zero that turns into -0 is still written as "0".
    for (Fixture& f : b.fixtures) f.x = -f.x, f.angle = -f.angle;
    for (NamedPoint& p : b.points) p.x = -p.x;
    // The copy still carries the image and anchors of its source, so they are looked up again
    // under the new name. The anchor must be reflected as well: a source at 0.3 needs 0.7 here.
    // The small tolerance allows for float rounding in 1 - 0.3.
    if (!skin(line, &b)) return false;
    // The mirrored skin must turn about the same body origin.
    if (b.hasImage && std::fabs(b.anchorX - (1.0f - from->anchorX)) > 1e-5f)
        return fail(line, "actor_images.tsv gives '" + b.id + "' anchorX " + numf(b.anchorX) +
                              "; mirroring '" + from->id + "' needs " + numf(1.0f - from->anchorX));
    // `from` may dangle after this push, so it must not be used below.
    set_->bodies.push_back(b);
    // Closes the source body as well: no later line can add a fixture or point to either, so the
    // two cannot drift apart.
    current_ = nullptr;
    return true;
}

bool Parser::debris(int line, const std::vector<std::string>& w) {
    Debris d;
    if (w.size() != 4 || !toNumber(w[2], &d.x) || !toNumber(w[3], &d.y))
        return fail(line, "expected: debris <bodyID> <x> <y>");
    d.bodyID = w[1];
    // The body must be defined above this line. One body may serve several pieces, since nothing
    // here asks for distinct names.
    const Body* b = find(d.bodyID);
    if (!b) return fail(line, "no body '" + d.bodyID + "' for a debris piece");
    // The game makes plain falling blocks of debris by this prefix, colliding only with the floor and walls.
    if (d.bodyID.rfind("blockBombPart", 0) != 0 || !b->dynamic)
        return fail(line, "debris pieces are dynamic 'blockBombPart...' bodies; '" + d.bodyID + "' is not");
    // This position is relative to the bomb, unlike fixture and point positions, which are
    // relative to their body.
    if (!mzlimits::withinReach(d.x, d.y))
        return fail(line,
                    "the debris piece lies beyond " + num(mzlimits::MAX_REACH) + " points from the bomb");
    if (static_cast<int>(set_->debris.size()) >= mzlimits::MAX_DEBRIS_PIECES)
        return fail(line, "more than " + std::to_string(mzlimits::MAX_DEBRIS_PIECES) + " debris pieces");
    set_->debris.push_back(d);
    return true;
}

std::string header(const std::string& sourceName) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Written by wrimble_bodygen from " + sourceName +
           " and actor_images.tsv; edit those, not this file. -->\n";
}

}  // namespace

// Empties the set first, so nothing from an earlier parse remains. After a failure it still holds
// the bodies read before the faulty line, so use it only when this returns true.
bool parseBodies(const std::string& name, const std::string& text,
                 const std::vector<content::ActorImage>& actors, BodySet* set, std::string* error) {
    *set = BodySet();
    Parser p(name, actors, set, error);
    return p.run(text);
}

std::string writeBodyData(const BodySet& set, const std::string& sourceName) {
    std::string out = header(sourceName) + "<bodies>\n";
    for (const Body& b : set.bodies) {
        out += "  <body bodyID=\"" + b.id + "\"";
        // With image=none the attribute is left out entirely, not written empty.
        if (b.hasImage) out += " image=\"" + b.image + "\"";
        out += std::string(" type=\"") + (b.dynamic ? "dynamic" : "static") + "\"";
        out += " gravityScale=\"" + num(b.gravityScale) + "\" linearDamping=\"" + num(b.linearDamping) +
               "\" angularDamping=\"" + num(b.angularDamping) + "\"";
        out += std::string(" allowSleep=\"") + boolText(b.allowSleep) + "\" fixedRotation=\"" +
               boolText(b.fixedRotation) + "\" bullet=\"" + boolText(b.bullet) + "\"";
        out += " shadowLength=\"" + num(b.shadowLength) + "\" thickness=\"" + num(b.thickness) + "\"";
        // Anchors are floats, so they go through numf to keep their short form.
        out += " anchorX=\"" + numf(b.anchorX) + "\" anchorY=\"" + numf(b.anchorY) + "\">\n";
        // Each fixture element is followed directly by the path with its geometry. They are
        // siblings and only their order links them, so the two must be written as a pair.
        for (const Fixture& f : b.fixtures) {
            out += "    <fixture shape=\"" + f.shape + "\" density=\"" + num(f.density) + "\" friction=\"" +
                   num(f.friction) + "\" restitution=\"" + num(f.restitution) + "\" isSensor=\"" +
                   boolText(f.sensor) + "\"/>\n";
            if (f.shape == "box")
                out += "    <path x=\"" + num(f.x) + "\" y=\"" + num(f.y) + "\" width=\"" + num(f.width) +
                       "\" height=\"" + num(f.height) + "\" angle=\"" + num(f.angle) + "\"/>\n";
            else
                out += "    <path x=\"" + num(f.x) + "\" y=\"" + num(f.y) + "\" radius=\"" + num(f.radius) +
                       "\"/>\n";
        }
        for (const NamedPoint& p : b.points)
            out += "    <point name=\"" + p.name + "\" x=\"" + num(p.x) + "\" y=\"" + num(p.y) + "\"/>\n";
        out += "  </body>\n";
    }
    out += "</bodies>\n";
    return out;
}

std::string writeAssembly(const BodySet& set, const std::string& sourceName) {
    // Only the items are used; their positions are offsets from the bomb's lower-left corner.
    std::string out = header(sourceName) + "<map x=\"0\" y=\"0\" width=\"33\" height=\"33\">\n";
    // Pieces are numbered from 1 in the order of their debris lines: P1, P2 and so on. Reordering
    // the lines therefore changes the displayIDs.
    int n = 0;
    for (const Debris& d : set.debris)
        out += "  <item displayID=\"P" + std::to_string(++n) + "\" bodyID=\"" + d.bodyID + "\" x=\"" +
               num(d.x) + "\" y=\"" + num(d.y) + "\" rotation=\"0\" deep=\"0\"/>\n";
    out += "</map>\n";
    return out;
}

}  // namespace bodies
