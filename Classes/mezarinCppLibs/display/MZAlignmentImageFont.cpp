/*
 * Draws a text as a row of sprites, one for each byte of the string. Text and style changes meet
 * in `writeString`, which joins prefix, body and suffix, adjusts the number of sprites, gives each
 * its frame and style, and has the inherited row layout place them. Frames come from
 * `getGlyphFrame`, which builds an image name and remembers what it found. The counting tween
 * feeds the same path, so it also replaces the stored body text.
 */
#include "display/MZAlignmentImageFont.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "display/MZSprite.h"
#include "scheduling/MZScheduler.h"
#include "utils/MZDisplayUtils.h"

MZAlignmentImageFont* MZAlignmentImageFont::create(const std::string& filePrefix,
                                                   const std::string& fileSuffix) {
    return eng::createAutoreleased<MZAlignmentImageFont>(filePrefix, fileSuffix);
}

std::string MZAlignmentImageFont::getSignName(const std::string& character) {
    static const std::map<std::string, std::string> names = {
        {"/", "slash"}, {".", "dot"},      {",", "comma"},       {":", "colon"},  {"-", "hyphen"},
        {"~", "tilde"}, {"%", "percent"},  {"!", "exclamation"}, {"$", "dollar"}, {"&", "ampersand"},
        {"@", "at"},    {"^", "infinity"}, {"?", "question"},    {"f", "full"},
    };
    // Characters outside the table stand for themselves. With prefix "n_" and suffix ".png", "7"
    // gives "n_7.png", while "/" gives "n_slash.png"; a raw slash would be read as a folder
    // separator.
    auto it = names.find(character);
    return it == names.end() ? character : it->second;
}

MZAlignmentImageFont::~MZAlignmentImageFont() {
    glyphs.clear();
    glyphFrames.clear();
}

bool MZAlignmentImageFont::init(const std::string& prefix, const std::string& suffix) {
    if (!MZAlignmentLayer::init()) return false;
    filePrefix = prefix;
    fileSuffix = suffix;
    isUseFrameCache = false;
    fontScale = 1;
    fontSpacing = 0;
    fontBlankWidth = 2;
    fontHeightAlign = MZAlignHeight::Middle;
    setAnchorPoint(eng::Vec2(0, 0));
    return true;
}

void MZAlignmentImageFont::setChildrenOpacity(int opacity) {
    MZAlignmentLayer::setChildrenOpacity(opacity);
}

eng::SpriteFrame* MZAlignmentImageFont::getGlyphFrame(const std::string& character) {
    // Relies on the map giving null for a character that has not been stored yet.
    if (eng::SpriteFrame* known = glyphFrames.at(character)) return known;
    eng::SpriteFrame* frame = nullptr;
    if (character == " ") {
        MZSprite* blank = MZSprite::createWithTextureSize(eng::Size(static_cast<float>(fontBlankWidth), 2));
        if (blank) frame = MZDisplayUtils::getSpriteFrameBySprite(blank);
    } else {
        char name[512];
        std::snprintf(name, sizeof name, "%s%s%s", filePrefix.c_str(), getSignName(character).c_str(),
                      fileSuffix.c_str());
        frame = isUseFrameCache ? MZDisplayUtils::getSpriteFrameByCache(name)
                                : MZDisplayUtils::getSpriteFrameByFile(name);
    }
    // A character without an image is looked up again next time and meanwhile draws as an empty glyph.
    if (frame) glyphFrames.insert(character, frame);
    return frame;
}

void MZAlignmentImageFont::writeString(const std::string& text) {
    // Style setters called before the first text end here: they only store their value, which the
    // first real text then uses.
    if (text.empty()) return;
    textBody = text;
    textOutput = textPrefix + textBody + textSuffix;

    // Surplus sprites are taken from the end, so the remaining ones keep their places. Each is
    // removed from the node while `glyphs` still lists it, and only then dropped from the list.
    while (glyphs.size() > textOutput.size()) {
        MZSprite* last = glyphs.back();
        removeChild(last, true);
        glyphs.popBack();
    }
    while (glyphs.size() < textOutput.size()) {
        MZSprite* glyph = MZSprite::create();
        if (!glyph) return;
        glyph->setAnchorPoint(eng::Vec2(0, 0));
        // The row layout follows the child list, so sprites must be added in the same order as in
        // `glyphs` for the text to read correctly.
        addChild(glyph);
        glyphs.pushBack(glyph);
    }

    for (std::size_t i = 0; i < textOutput.size(); ++i) {
        MZSprite* glyph = glyphs.at(i);
        glyph->setSpriteFrame(getGlyphFrame(std::string(1, textOutput[i])));
        // Scale and frame are set on reused sprites too, and before the layout, because the row is
        // spaced by their bounding boxes.
        glyph->setScale(fontScale);
        glyph->setOpacity(static_cast<uint8_t>(getChildrenOpacity() & 0xFF));
        glyph->setAnchorPoint(eng::Vec2(0, 0));
    }
    alignChildrenToHorizon(fontSpacing, fontHeightAlign, true);
}

void MZAlignmentImageFont::writeInt(int n) {
    // Enough for a 32-bit integer: "-2147483648" takes 11 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    writeString(text);
}

void MZAlignmentImageFont::writeIntTween(int from, int to, float duration, int ease, float parameter) {
    MZScheduler::getInstance(this)->scheduleTween(
        [this](float value) {
            char text[16];
            std::snprintf(text, sizeof text, "%i", static_cast<int>(std::lround(value)));
            // Many steps of the tween round to the same integer; comparing first avoids a new
            // layout for those.
            if (textBody != text) writeString(text);
        },
        duration, static_cast<float>(from), static_cast<float>(to), ease, parameter, WRITE_TWEEN_KEY);
}

void MZAlignmentImageFont::setFontScale(float scale) {
    // The setters store first and write second, because `writeString` reads the style from the
    // fields.
    fontScale = scale;
    writeString(textBody);
}

void MZAlignmentImageFont::setFontSpacing(float spacing) {
    fontSpacing = spacing;
    writeString(textBody);
}

void MZAlignmentImageFont::setFontBlankWidth(float width) {
    fontBlankWidth = static_cast<int>(width);
    writeString(textBody);
}

void MZAlignmentImageFont::setFontHeightAlign(int align) {
    fontHeightAlign = align;
    writeString(textBody);
}

void MZAlignmentImageFont::setTextPrefix(const std::string& text) {
    textPrefix = text;
    writeString(textBody);
}

void MZAlignmentImageFont::setTextSuffix(const std::string& text) {
    textSuffix = text;
    writeString(textBody);
}
