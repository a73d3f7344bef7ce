#include "content/levels/MapWriter.h"

#include <cctype>
#include <cstdio>

namespace levels {

// The arch stands on the legs (feet 5.5 points off the face, 22 apart), keeps every joint within 39 degrees
// of straight (the limit is 45) and puts 6.8 points between successive joint anchors.
const RestPart kRestPose[15] = {
    {"larvaHead", 27.50, 5.50, 0.0},      {"larvaBody", 24.86, 11.64, -39.00},
    {"larvaBody", 21.51, 17.11, -78.00},  {"larvaBody", 22.25, 23.51, -115.16},
    {"larvaBody", 25.14, 29.66, -115.28}, {"larvaBody", 25.89, 36.06, -78.00},
    {"larvaBody", 22.54, 41.53, -39.00},  {"larvaBody", 16.50, 43.67, 0.0},
    {"larvaBody", 10.46, 41.53, 39.00},   {"larvaBody", 7.11, 36.06, 78.00},
    {"larvaBody", 7.85, 29.66, 115.28},   {"larvaBody", 10.75, 23.51, 115.16},
    {"larvaBody", 11.49, 17.11, 78.00},   {"larvaBody", 8.14, 11.64, 39.00},
    {"larvaTail", 5.50, 5.50, 0.0},
};

namespace {

const char* const kBodyOf[] = {"blockStaticA1", "blockFinishA1", "blockDynamicA1", "blockBombA1"};
const char* const kSpikeBody = "spikeA1";

// Two decimals at most, without trailing zeros: "44", "71.5", "-39", "24.86".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// The source's file name as it may stand in an XML comment.
std::string commentSafe(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
                     (c == '-' && (out.empty() || out.back() != '-'));
        out += plain ? c : '_';
    }
    if (!out.empty() && out.back() == '-') out.back() = '_';
    return out;
}

void item(std::string& out, const std::string& id, const std::string& body, double x, double y,
          double rotation) {
    out += "  <item displayID=\"" + id + "\" bodyID=\"" + body + "\" x=\"" + num(x) + "\" y=\"" + num(y) +
           "\" rotation=\"" + num(rotation) + "\" deep=\"0\"/>\n";
}

// The spike's body origin and rotation on a face of the block whose lower-left corner is (x, y): its 33 x 11
// region always lies on the outside of the face.
void spikePlace(Face f, double x, double y, double* px, double* py, double* rotation) {
    switch (f) {
        case Face::Top:
            *px = x, *py = y + kBlockSize, *rotation = 0;
            break;
        case Face::Right:
            *px = x + kBlockSize, *py = y + kBlockSize, *rotation = -90;
            break;
        case Face::Bottom:
            *px = x + kBlockSize, *py = y, *rotation = 180;
            break;
        case Face::Left:
            *px = x, *py = y, *rotation = 90;
            break;
    }
}

std::string larvaID(int order) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "L%02d", order);
    return buf;
}

}  // namespace

std::string writeMap(const Level& level) {
    std::string out;
    out += kMapOpening + commentSafe(level.name) + "; edit the source, not this file. -->\n";
    out += "<map x=\"0\" y=\"0\" width=\"" + num(level.columns * kCell) + "\" height=\"" +
           num(level.rows * kCell) + "\">\n";

    // Blocks by their lower-left corner: the block of cell (i, j) covers x 44i..44i+33 and y 44j+11..44j+44.
    for (const Block& b : level.blocks)
        item(out, blockID(b), kBodyOf[static_cast<int>(b.kind)], b.cell.i * kCell, b.cell.j * kCell + 11, 0);
    for (const Block& b : level.blocks) {
        for (const Spike& s : b.spikes) {
            double x = 0, y = 0, r = 0;
            spikePlace(s.face, b.cell.i * kCell, b.cell.j * kCell + 11, &x, &y, &r);
            item(out, spikeID(b, s.face), kSpikeBody, x, y, r);
        }
    }
    // The larva, head first: the game numbers its parts in file order.
    double left = level.larvaCell.i * kCell, top = level.larvaCell.j * kCell + kCell;
    for (int k = 0; k < 15; ++k) {
        const RestPart& p = kRestPose[k];
        std::string body = p.bodyID;
        double x = p.x, r = p.rotation;
        if (level.larvaLeft) body += "B", x = kBlockSize - x, r = -r;
        item(out, larvaID(k + 1), body, left + x, top + p.y, r);
    }

    for (const Block& b : level.blocks) {
        if (b.track.empty()) continue;
        std::string move;
        for (const Offset& o : b.track) {
            if (!move.empty()) move += "|";
            move += std::to_string(o.x) + "," + std::to_string(o.y);
        }
        out += "  <motion displayID=\"" + blockID(b) + "\" move=\"" + move + "\"/>\n";
    }

    for (int k = 1; k < 15; ++k) {
        std::string a = larvaID(k), b = larvaID(k + 1);
        out += "  <joint jointType=\"revolute\" startID=\"" + a + ".joint\" endID=\"" + b +
               "\" enableLimit=\"true\"/>\n";
        out += "  <joint jointType=\"distance\" startID=\"" + a + ".back\" endID=\"" + b + ".back\"/>\n";
        out += "  <joint jointType=\"distance\" startID=\"" + a + ".tendon\" endID=\"" + b + ".tendon\"/>\n";
    }
    // A revolute entry that starts at a bomb carries its count, one that starts at a spike its phase; neither
    // makes a joint.
    for (const Block& b : level.blocks) {
        if (b.kind == BlockKind::Bomb)
            out += "  <joint jointType=\"revolute\" startID=\"" + blockID(b) + "\" breakSecond=\"" +
                   std::to_string(b.bombCount) + "\"/>\n";
    }
    for (const Block& b : level.blocks) {
        for (const Spike& s : b.spikes)
            out += "  <joint jointType=\"revolute\" startID=\"" + spikeID(b, s.face) + "\" breakSecond=\"" +
                   std::to_string(s.phase) + "\"/>\n";
    }

    for (const Solution& s : level.solutions) {
        std::string taps;
        for (const std::string& t : s.taps) taps += (taps.empty() ? "" : " ") + t;
        out += "  <solution name=\"" + s.name + "\" expect=\"" + s.expect + "\" taps=\"" + taps + "\"/>\n";
    }
    out += "</map>\n";
    return out;
}

}  // namespace levels
