/*
 * Loads five tab-separated tables into the lists behind the Manifest accessors and checks them
 * against each other. All tables are split into rows first; then each row is converted and
 * validated, keeping its source line number for error messages. An actor row feeds several lists
 * at once: its skin becomes a file, and its frames kind may add frames and a swap set. The name
 * checks run last because they need the finished lists. The first problem stops the load, so the
 * lists are meant to be used only after it returns true.
 */
#include "content/common/Manifest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace content {

namespace {

// One data file split into rows of tab-separated fields; '#' lines and blank lines are skipped.
struct Table {
    std::string path;
    std::vector<std::pair<int, std::vector<std::string>>> rows;  // line number, fields
};

// Splits without interpreting the fields; the caller fixes the column count, so later code can
// index a row's fields without checking its length.
bool readTable(const std::string& path, size_t columns, Table* table, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    table->path = path;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before comments and blank lines are skipped, so the number matches the line in
        // the file.
        ++number;
        // Lines ending in CRLF keep the carriage return after getline; left in, it would stick to
        // the last field, and "killed" there would no longer match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) fields.push_back(field);
        // A tab at the end of a line yields no final empty field, so a five-column row with
        // nothing after its fourth tab counts as four and is rejected. Empty fields further left
        // do count.
        if (fields.size() != columns) {
            *error = path + ":" + std::to_string(number) + ": expected " + std::to_string(columns) +
                     " tab-separated fields, found " + std::to_string(fields.size());
            return false;
        }
        table->rows.emplace_back(number, std::move(fields));
    }
    return true;
}

// Accepts a whole field from 0 to 100000. Zero passes because a frame number may be zero; callers
// refuse it for sizes. Values too big for long are clamped by strtol and so fail the upper bound.
bool toInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 100000) return false;
    *out = static_cast<int>(v);
    return true;
}

// The whole field must be consumed, so "0.5x" fails. Negative values pass, unlike in toInt.
bool toFloat(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (*end != '\0') return false;
    *out = v;
    return true;
}

std::string where(const Table& t, int line) {
    return t.path + ":" + std::to_string(line) + ": ";
}

// Turns the "-" placeholder into an empty argument; the last column cannot simply be left blank,
// since readTable would then find a field too few.
std::string argOf(const std::string& field) {
    return field == "-" ? std::string() : field;
}

}  // namespace

// The pattern is used as a printf format, so it must hold one integer conversion and no other
// percent sign before snprintf sees it. With number 3, "a_%02d.png" gives "a_03.png" and
// "a_%d.png" gives "a_3.png".
std::string formatFrameName(const std::string& pattern, int number) {
    static const std::regex safe("^[A-Za-z0-9_]*%(02)?d[A-Za-z0-9_.]*$");
    if (!std::regex_match(pattern, safe)) return {};
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), number);
    return buffer;
}

// Gives one name for "killed", ten numbered 01 to 10 for "spike", and none for "-".
std::vector<std::string> ActorImage::frameNames() const {
    std::vector<std::string> names;
    if (frames == "killed") {
        names.push_back("gameEffect_" + bodyID + "_01.png");
    } else if (frames == "spike") {
        for (int i = 1; i <= 10; ++i)
            names.push_back(formatFrameName("gameEffect_" + bodyID + "_%02d.png", i));
    }
    return names;
}

bool Manifest::load(const std::string& dir, std::string* error) {
    files_.clear();
    frames_.clear();
    actors_.clear();
    swapSets_.clear();
    sounds_.clear();

    Table images, actors, frames, swaps, sounds;
    // The chain stops at the first table that fails, so its message is the one kept and the lists
    // stay empty.
    if (!readTable(dir + "/assets/images.tsv", 5, &images, error) ||
        !readTable(dir + "/actors/actor_images.tsv", 8, &actors, error) ||
        !readTable(dir + "/assets/frames.tsv", 6, &frames, error) ||
        !readTable(dir + "/assets/swap_sets.tsv", 2, &swaps, error) ||
        !readTable(dir + "/assets/sounds.tsv", 3, &sounds, error)) {
        return false;
    }

    for (auto& [line, f] : images.rows) {
        ImageSpec s;
        s.name = f[0];
        s.art = f[3];
        s.arg = argOf(f[4]);
        if (!toInt(f[1], &s.width) || !toInt(f[2], &s.height) || s.width == 0 || s.height == 0) {
            *error = where(images, line) + "bad size for " + s.name;
            return false;
        }
        files_.push_back(s);
    }

    for (auto& [line, f] : actors.rows) {
        ActorImage a;
        a.bodyID = f[0];
        a.image = f[1];
        a.kind = f[6];
        a.frames = f[7];
        if (!toInt(f[2], &a.width) || !toInt(f[3], &a.height) || a.width == 0 || a.height == 0 ||
            !toFloat(f[4], &a.anchorX) || !toFloat(f[5], &a.anchorY)) {
            *error = where(actors, line) + "bad size or anchor for " + a.bodyID;
            return false;
        }
        if (a.frames != "killed" && a.frames != "spike" && a.frames != "-") {
            *error = where(actors, line) + "unknown frames kind " + a.frames;
            return false;
        }
        actors_.push_back(a);
        ImageSpec s;
        s.name = a.image;
        s.width = a.width;
        s.height = a.height;
        s.art = "actor";
        s.arg = a.kind;
        files_.push_back(s);
        std::vector<std::string> names = a.frameNames();
        // Each frame copies the skin's spec, which gives it the same size and argument. Numbering
        // starts at 1: a spike's frames run from index 1 to 10 with last 10.
        for (size_t i = 0; i < names.size(); ++i) {
            ImageSpec fr = s;
            fr.name = names[i];
            fr.index = static_cast<int>(i) + 1;
            fr.first = 1;
            fr.last = static_cast<int>(names.size());
            fr.art = a.frames == "killed" ? "actorKilled" : "spikeFrame";
            frames_.push_back(fr);
        }
        // The skin itself is the first member, so a spike's set has eleven names.
        if (!names.empty()) {
            SwapSet set{a.bodyID, {a.image}};
            set.members.insert(set.members.end(), names.begin(), names.end());
            swapSets_.push_back(set);
        }
    }

    for (auto& [line, f] : frames.rows) {
        ImageSpec base;
        base.art = f[5];
        if (!toInt(f[1], &base.first) || !toInt(f[2], &base.last) || base.first > base.last ||
            !toInt(f[3], &base.width) || !toInt(f[4], &base.height) || base.width == 0 || base.height == 0) {
            *error = where(frames, line) + "bad range or size for " + f[0];
            return false;
        }
        // Both ends are included: a range of 3 to 5 makes three frames, and equal ends make one.
        for (int i = base.first; i <= base.last; ++i) {
            ImageSpec s = base;
            s.index = i;
            s.name = formatFrameName(f[0], i);
            if (s.name.empty()) {
                *error = where(frames, line) + "pattern needs exactly one %d or %02d: " + f[0];
                return false;
            }
            frames_.push_back(s);
        }
    }

    for (auto& [line, f] : swaps.rows) {
        SwapSet set;
        set.name = f[0];
        std::stringstream ss(f[1]);
        std::string member;
        while (ss >> member) set.members.push_back(member);
        if (set.members.size() < 2) {
            *error = where(swaps, line) + "a swap set needs two members: " + set.name;
            return false;
        }
        swapSets_.push_back(set);
    }
    // A moving block freezes into the image with "Dynamic" replaced by "Static".
    for (const ActorImage& a : actors_) {
        // Only the first occurrence is replaced, and 7 is the length of "Dynamic":
        // "boxDynamic_a.png" pairs with "boxStatic_a.png". The twin must be listed as well, or the
        // member check below fails the load.
        size_t at = a.image.find("Dynamic");
        if (at == std::string::npos) continue;
        std::string twin = a.image;
        twin.replace(at, 7, "Static");
        swapSets_.push_back({a.bodyID + "Freeze", {a.image, twin}});
    }

    for (auto& [line, f] : sounds.rows) {
        if (f[1] != "effect" && f[1] != "music") {
            *error = where(sounds, line) + "kind must be effect or music: " + f[0];
            return false;
        }
        sounds_.push_back({f[0], f[1], f[2]});
    }

    // Names must be unique across files and frames, and every swap member must exist.
    std::map<std::string, int> seen;
    // Both lists share one count, so a frame may not reuse a file's name, and two actor rows may
    // not name the same image.
    for (const ImageSpec& s : files_) seen[s.name]++;
    for (const ImageSpec& s : frames_) seen[s.name]++;
    for (const auto& [name, count] : seen) {
        if (count > 1) {
            *error = "image name listed twice: " + name;
            return false;
        }
    }
    for (const SwapSet& set : swapSets_) {
        for (const std::string& m : set.members) {
            if (!seen.count(m)) {
                *error = "swap set " + set.name + " names an unlisted image: " + m;
                return false;
            }
        }
    }
    return true;
}

// Searches linearly, files before frames. The pointer refers into the manifest's own vectors, so
// another load or the manifest's destruction invalidates it.
const ImageSpec* Manifest::find(const std::string& name) const {
    for (const ImageSpec& s : files_)
        if (s.name == name) return &s;
    for (const ImageSpec& s : frames_)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace content
