#pragma once
// Short texts (counts, scores, timers, level numbers) drawn from one image per character.
//
// Each character is one glyph sprite, a child of the font; after every change of text or style the
// glyphs are laid out in a row and anchored with the container's bounding kind. A character's image is
// named file prefix + sign name + file suffix ("common_topCount_" "7" ".png") and comes from an image
// file or from the sprite-frame cache. Glyph sprites are reused from one text to the next and the frame
// found for each character is kept for the font's life, so every image is looked up once per font.
#include <string>

#include "display/MZAlignmentLayer.h"
#include "engine/core/RefMap.h"
#include "engine/core/RefVector.h"
#include "engine/sprite/SpriteFrame.h"

class MZSprite;

class MZAlignmentImageFont : public MZAlignmentLayer {
public:
    /// Scheduler key of the counting tween.
    static constexpr const char* WRITE_TWEEN_KEY = "MZAlignmentImageFont::writeIntTween";

    /// A font whose glyph images are named `filePrefix` + sign name + `fileSuffix`; shows nothing until
    /// a text is written. Null when the initialisation fails.
    static MZAlignmentImageFont* create(const std::string& filePrefix, const std::string& fileSuffix);
    /// The part of an image name that stands for `character` ("/" is "slash", "7" is "7").
    static std::string getSignName(const std::string& character);

    ~MZAlignmentImageFont() override;

    virtual bool getIsUseFrameCache() const { return isUseFrameCache; }
    /// Takes glyph images from the sprite-frame cache; set it before the first text is written.
    virtual void setIsUseFrameCache(bool flag) { isUseFrameCache = flag; }
    virtual float getFontScale() const { return fontScale; }
    virtual float getFontSpacing() const { return fontSpacing; }
    virtual int getFontBlankWidth() const { return fontBlankWidth; }
    virtual int getFontHeightAlign() const { return fontHeightAlign; }
    virtual const std::string& getTextPrefix() const { return textPrefix; }
    virtual const std::string& getTextSuffix() const { return textSuffix; }
    /// The last text written.
    virtual const std::string& getTextBody() const { return textBody; }
    /// What is drawn: prefix + body + suffix.
    virtual const std::string& getTextOutput() const { return textOutput; }
    /// Stores `opacity` and gives every glyph its low byte.
    void setChildrenOpacity(int opacity) override;
    /// The alignment layer's initialisation, the file name parts and the defaults; anchor (0, 0).
    virtual bool init(const std::string& filePrefix, const std::string& fileSuffix);

    /// Shows `text` (an empty text keeps what is shown).
    void writeString(const std::string& text);
    /// Shows `n` written with "%i".
    void writeInt(int n);
    /// Counts from `from` to `to` over `duration` seconds with an easing kind and parameter, writing the
    /// nearest integer whenever it changes; replaces a running count.
    void writeIntTween(int from, int to, float duration, int ease = 0, float parameter = 0);

    // Each style setter writes the current text again, so the change shows at once.
    void setFontScale(float scale);
    /// Gap between neighbouring glyphs (negative overlaps them).
    void setFontSpacing(float spacing);
    /// Width of the blank glyph of a space; the whole part is kept.
    void setFontBlankWidth(float width);
    /// Vertical placement of glyphs of different heights (MZAlignHeight).
    void setFontHeightAlign(int align);
    void setTextPrefix(const std::string& text);
    void setTextSuffix(const std::string& text);

protected:
    MZAlignmentImageFont() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    using MZAlignmentLayer::init;
    /// The frame of a character, looked up the first time and kept.
    eng::SpriteFrame* getGlyphFrame(const std::string& character);

    bool isUseFrameCache = false;
    float fontScale = 1;
    float fontSpacing = 0;
    int fontBlankWidth = 2;
    int fontHeightAlign = MZAlignHeight::Middle;
    std::string textPrefix;
    std::string textSuffix;
    std::string textBody;
    std::string textOutput;
    std::string filePrefix;
    std::string fileSuffix;
    eng::RefVector<MZSprite> glyphs;
    eng::RefMap<eng::SpriteFrame> glyphFrames;
};
