#pragma once
// System-font labels: text, font name and size, an optional fixed box with
// horizontal and vertical alignment, text colour and shadow. The text is bytes:
// any bytes are shown (broken UTF-8 as replacement characters) and never fail.
//
// Measures (FontLibrary): without a box the content size is the widest line's
// width (rounded up) by the number of lines times the line height; an empty text
// measures (0, 0). With a box of width w the text wraps at spaces and between
// Chinese characters (a word wider than the box is cut between characters) and
// the content size is the box, or (w, lines × line height) when the box height is 0.
// Line feeds always break lines.
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextLine {
    std::string text;   // the line's bytes (without the break)
    float width = 0;    // measured width
    float x = 0;        // left edge in the label (after horizontal alignment)
    float baselineY = 0;  // baseline height in the label (y up)
};

class Label : public Node {
public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    bool init() override;
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // The fixed box; (0, 0) for none.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { setHorizontalAlignment(h); setVerticalAlignment(v); }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // Shadow colour, offset (x right, y up) and blur radius.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), int blur = 0);
    void disableShadow() { shadow_ = false; }
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }

    // The laid-out lines (after wrapping and alignment).
    const std::vector<TextLine>& getLines() const { return lines_; }
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    float getLineHeight() const { return lineHeight_; }
    // The font file the font name resolved to.
    std::string getFontFile() const;

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    const char* getDescriptionKind() const override { return "Label"; }
    std::string getDescriptionDetail() const override;

    Label() = default;

private:
    void relayout();
    void buildGlyphQuads();

    struct GlyphQuad {
        Texture2D* page;
        Rect rect;  // content space
        Rect uv;
    };
    std::vector<GlyphQuad> glyphQuads_;
    bool glyphsBuilt_ = false;
    unsigned glyphGeneration_ = 0;
    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Size shadowOffset_;
    int shadowBlur_ = 0;
    std::vector<TextLine> lines_;
    float lineHeight_ = 0;
};

// Lays text out as a label does; used by Label and by nodes that show text.
struct TextLayout {
    std::vector<TextLine> lines;
    Size size;
    float lineHeight = 0;
};
TextLayout layoutText(const std::string& text, const std::string& fontName, float fontSize, const Size& box,
                      TextHAlignment hAlign, TextVAlignment vAlign);

}  // namespace engine
