// The body definitions of the game's actors as our compact source gives them (content/bodies/bodies.txt),
// joined with the actor skin table (content/actors/actor_images.tsv) that names each body's image, size and
// anchor, and written as "bodyData.xml" and the bomb's debris assembly "assembleBlockBomb.xml".
#pragma once

#include <string>
#include <vector>

#include "content/common/Manifest.h"

namespace bodies {

struct Fixture {
    std::string shape;                        // "box" or "circle"
    double x = 0, y = 0;                      // centre
    double width = 0, height = 0, angle = 0;  // box
    double radius = 0;                        // circle
    double density = 0, friction = 0, restitution = 0;
    bool sensor = false;
};

struct NamedPoint {
    std::string name;
    double x = 0, y = 0;
};

struct Body {
    std::string id;
    bool dynamic = false;
    double gravityScale = 0, linearDamping = 0, angularDamping = 0, shadowLength = 0, thickness = 0;
    bool allowSleep = false, fixedRotation = false, bullet = false;
    bool hasImage = true;  // false: no skin (the move sensor)
    std::string image;     // from the skin table
    float anchorX = 0, anchorY = 0;
    std::vector<Fixture> fixtures;
    std::vector<NamedPoint> points;
    int line = 0;
};

// A debris piece: a body placed relative to the bomb's lower-left corner.
struct Debris {
    std::string bodyID;
    double x = 0, y = 0;
};

struct BodySet {
    std::vector<Body> bodies;  // in source order
    std::vector<Debris> debris;
};

// Reads the source text (named `name` in messages) against the skin table. Every body but those marked
// "image=none" needs a row of the table, and every row a body. False with `error` as "file:line: message".
bool parseBodies(const std::string& name, const std::string& text,
                 const std::vector<content::ActorImage>& actors, BodySet* set, std::string* error);

// The two files.
std::string writeBodyData(const BodySet& set, const std::string& sourceName);
std::string writeAssembly(const BodySet& set, const std::string& sourceName);

}  // namespace bodies
