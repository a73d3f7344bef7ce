/*
 * Reads a sheet in two passes: the parser's events become a PValue tree, then
 * addSpriteFramesWithFile walks that tree, loads the texture and turns the valid entries from
 * pixels into point-sized frames. Frames live in frames_ by name, while namesByFile_ keeps the
 * names each sheet brought in under its full path, both to skip a sheet already read and to remove
 * its frames later. Whatever refuses a whole sheet is checked before either map changes; a bad
 * frame drops only itself.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SAXParser.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// A property-list value: text (string, integer, real, ...), a boolean, a dictionary or an array.
struct PValue {
    enum class Kind { Text, Bool, Dict, Array };
    Kind kind = Kind::Text;
    std::string text;
    bool flag = false;
    std::vector<std::string> keys;  // dictionaries: one key per value
    std::vector<PValue> values;

    // The first of duplicate keys wins. An array or a scalar has no keys, so it answers null. The
    // pointer is into this value's own storage and lasts only as long as the tree.
    const PValue* get(const std::string& key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
};

// Dictionaries and arrays inside one another, at most. A sheet needs three (the list, "frames", a frame);
// the value tree is freed recursively, so a bound on its depth is a bound on the stack that takes.
constexpr size_t kMaxNesting = 32;

// Builds the value tree of a property list from the parser's events. A list nested deeper than
// kMaxNesting is not built any further: the reader then only follows the parse to its end.
class PlistReader : public SAXDelegator {
public:
    void startElement(const std::string& name, const SAXAttributes&) override {
        // Drops the whitespace between tags, so that a scalar's text starts at its own element.
        text_.clear();
        if (name == "dict" || name == "array") {
            // Once set, the flag stops both handlers from touching the stack, so the end tags of
            // containers that were never pushed cannot pop ones that were.
            if (tooDeep_ || stack_.size() == kMaxNesting) {
                tooDeep_ = true;
                return;
            }
            PValue v;
            v.kind = name == "dict" ? PValue::Kind::Dict : PValue::Kind::Array;
            stack_.push_back(std::move(v));
            // One pending key per open container, pushed and popped together with stack_, so a
            // nested dictionary does not overwrite the key its parent is waiting to use.
            pendingKeys_.emplace_back();
        }
    }
    void endElement(const std::string& name) override {
        if (tooDeep_) return;
        if (name == "key") {
            if (!pendingKeys_.empty()) pendingKeys_.back() = text_;
        } else if (name == "dict" || name == "array") {
            if (stack_.empty()) return;
            // The finished container leaves the stack before add runs, so add sees its parent on
            // top, or an empty stack for the outermost value.
            PValue v = std::move(stack_.back());
            stack_.pop_back();
            pendingKeys_.pop_back();
            add(std::move(v));
        } else if (name == "true" || name == "false") {
            PValue v;
            v.kind = PValue::Kind::Bool;
            v.flag = name == "true";
            add(std::move(v));
        } else if (name != "plist") {
            // Any other element counts as text, so <integer>2</integer> is kept as the string "2".
            PValue v;
            v.text = text_;
            add(std::move(v));
        }
        text_.clear();
    }
    // Appends because a SAX parser may deliver one element's text in several pieces.
    void textHandler(const char* text, int len) override { text_.append(text, static_cast<size_t>(len)); }

    /// The outermost value, or null when the list held none.
    const PValue* root() const { return root_ ? root_.get() : nullptr; }
    /// Whether the list was nested deeper than the reader builds.
    bool tooDeep() const { return tooDeep_; }

private:
    // Attaches a finished value to the innermost open container, paired with the last key read if
    // that is a dictionary. With nothing open it becomes the root, and later top-level values are
    // ignored.
    void add(PValue v) {
        if (stack_.empty()) {
            if (!root_) root_ = std::make_unique<PValue>(std::move(v));
            return;
        }
        PValue& parent = stack_.back();
        if (parent.kind == PValue::Kind::Dict) parent.keys.push_back(pendingKeys_.back());
        parent.values.push_back(std::move(v));
    }

    std::vector<PValue> stack_;
    std::vector<std::string> pendingKeys_;
    std::string text_;
    std::unique_ptr<PValue> root_;
    bool tooDeep_ = false;
};

// The numbers of "{{1,2},{3,4}}" or "{1,2}", in order. False when any piece is not a finite number (a NaN
// would pass every bounds check, as comparisons with it are false).
bool parseNumbers(const std::string& s, std::vector<float>& out) {
    out.clear();
    std::string piece;
    auto flush = [&]() {
        size_t b = piece.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) {
            piece.clear();
            return true;
        }
        size_t e = piece.find_last_not_of(" \t\r\n");
        std::string num = piece.substr(b, e - b + 1);
        char* end = nullptr;
        float v = std::strtof(num.c_str(), &end);
        piece.clear();
        // The end test refuses trailing characters, as in "12px"; a number too large for a float
        // becomes infinity and is refused too.
        if (end != num.c_str() + num.size() || !std::isfinite(v)) return false;
        out.push_back(v);
        return true;
    };
    for (char ch : s) {
        if (ch == '{' || ch == '}' || ch == ',') {
            if (!flush()) return false;
        } else {
            piece.push_back(ch);
        }
    }
    return flush();
}

// Succeeds only with exactly `count` numbers. `out` may be overwritten even on failure, so use it
// only after true.
bool readNumbers(const PValue* v, size_t count, std::vector<float>& out) {
    return v && v->kind == PValue::Kind::Text && parseNumbers(v->text, out) && out.size() == count;
}

// Keeps the trailing slash so that a file name can be appended directly; a path without one gives
// an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static auto* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("SpriteFrameCache: sheet not found: \"%s\"", plist.c_str());
        return false;
    }
    // Keyed by the resolved path, so two spellings that resolve to the same file count as one
    // sheet.
    if (namesByFile_.count(fullPath)) return true;

    PlistReader reader;
    SAXParser parser;
    parser.setDelegator(&reader);
    if (!parser.parse(fullPath)) {
        log("SpriteFrameCache: cannot read \"%s\"", fullPath.c_str());
        return false;
    }
    if (reader.tooDeep()) {
        log("SpriteFrameCache: \"%s\" is nested deeper than %zu dictionaries and arrays", fullPath.c_str(),
            kMaxNesting);
        return false;
    }
    const PValue* root = reader.root();
    const PValue* frames = root && root->kind == PValue::Kind::Dict ? root->get("frames") : nullptr;
    if (!frames || frames->kind != PValue::Kind::Dict) {
        log("SpriteFrameCache: \"%s\" has no \"frames\" dictionary", fullPath.c_str());
        return false;
    }

    const PValue* metadata = root->get("metadata");
    std::string textureName;
    if (metadata && metadata->kind == PValue::Kind::Dict) {
        // A different format is only logged; reading goes on.
        if (const PValue* format = metadata->get("format"); format && format->text != "2")
            log("SpriteFrameCache: \"%s\" has format %s; reading it as format 2", fullPath.c_str(),
                format->text.c_str());
        if (const PValue* name = metadata->get("textureFileName"); name && name->kind == PValue::Kind::Text)
            textureName = name->text;
    }
    // The fallback swaps the last extension: "ui/sheet.plist" gives "sheet.png", without the
    // folder, which is put back below.
    if (textureName.empty()) {
        std::string base = fullPath.substr(folderOf(fullPath).size());
        size_t dot = base.find_last_of('.');
        textureName = (dot == std::string::npos ? base : base.substr(0, dot)) + ".png";
    }
    // Covers the listed and the derived name alike, and comes before the name is joined to a
    // folder or looked up.
    if (!FileUtils::isResourceName(textureName)) {
        log("SpriteFrameCache: \"%s\" names its texture \"%s\" outside the resource folders",
            fullPath.c_str(), textureName.c_str());
        return false;
    }
    std::string besideList = folderOf(fullPath) + textureName;
    Texture* texture =
        TextureCache::getInstance()->addImage(files->isFileExist(besideList) ? besideList : textureName);
    if (!texture) {
        log("SpriteFrameCache: no texture \"%s\" for \"%s\"", textureName.c_str(), fullPath.c_str());
        return false;
    }

    float scale = texture->getContentScale();
    // Pixel sizes, not points, because the list's rectangles are in pixels too; the bounds test
    // has to come before the division by scale.
    float texW = static_cast<float>(texture->getPixelsWide()),
          texH = static_cast<float>(texture->getPixelsHigh());
    // The sheet is recorded only from here on, after the last failure that refuses it, so a failed
    // sheet can be tried again. A sheet whose frames are all skipped still counts as added.
    std::set<std::string>& names = namesByFile_[fullPath];
    std::vector<float> n;
    for (size_t i = 0; i < frames->keys.size(); ++i) {
        const std::string& name = frames->keys[i];
        const PValue& f = frames->values[i];
        if (f.kind != PValue::Kind::Dict || !readNumbers(f.get("frame"), 4, n)) {
            log("SpriteFrameCache: \"%s\": frame \"%s\" has no valid \"frame\" rectangle", fullPath.c_str(),
                name.c_str());
            continue;
        }
        // Copied out now because `n` is reused for the offset and the source size.
        Rect rect(n[0], n[1], n[2], n[3]);
        const PValue* rotatedValue = f.get("rotated");
        bool rotated = rotatedValue && rotatedValue->kind == PValue::Kind::Bool && rotatedValue->flag;
        // The space taken in the texture, as opposed to the upright size: {{2,2},{40,30}} rotated
        // takes 30 across and 40 down, so it needs a texture of at least 32x42.
        float usedW = rotated ? rect.size.height : rect.size.width;
        float usedH = rotated ? rect.size.width : rect.size.height;
        if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width <= 0 || rect.size.height <= 0 ||
            rect.origin.x + usedW > texW || rect.origin.y + usedH > texH) {
            log("SpriteFrameCache: \"%s\": frame \"%s\" lies outside its %gx%g texture", fullPath.c_str(),
                name.c_str(), static_cast<double>(texW), static_cast<double>(texH));
            continue;
        }
        // A missing or unreadable offset or source size does not reject the frame; it falls back
        // to no offset and the trimmed size.
        Vec2 offset;
        if (readNumbers(f.get("offset"), 2, n)) offset = Vec2(n[0], n[1]);
        Size source = rect.size;
        if (readNumbers(f.get("sourceSize"), 2, n)) source = Size(n[0], n[1]);

        // Every length is divided by the same scale: at scale 2, {{2,2},{40,30}} becomes origin
        // (1,1) and size 20x15 in points.
        SpriteFrame* frame = SpriteFrame::create(texture,
                                                 Rect(rect.origin.x / scale, rect.origin.y / scale,
                                                      rect.size.width / scale, rect.size.height / scale),
                                                 rotated, offset / scale, source / scale);
        if (!frame) continue;
        frames_.insert(name, frame);
        names.insert(name);
    }
    return true;
}

// A null frame is ignored. The name is not recorded under any sheet in namesByFile_.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    return frames_.at(name);
}

// Both maps are cleared together; if the sheet records stayed, adding a sheet again would return
// true without loading its frames.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    namesByFile_.clear();
}

// A sheet that was never added changes nothing. Dropping its record as well lets the same file be
// read again later.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = namesByFile_.find(fullPath);
    if (it == namesByFile_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    namesByFile_.erase(it);
}

// The sheet's record stays, so adding that sheet again does not bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

}  // namespace eng
