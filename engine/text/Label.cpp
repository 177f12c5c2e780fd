/*
 * Breaks text into lines, places them in a box and draws them as textured quads. A change to text,
 * font, box or alignment runs the layout at once, which also sets the node's content size, while
 * glyph quads are built only at the next draw. The quads point into the glyph atlas, so they are
 * built again when its generation has changed. Positions are in the node's space with y going up;
 * colour, opacity and shadow are applied while drawing and need no new layout.
 */
#include "engine/text/Label.h"

#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// The ideographic space 0x3000 also lies in the first range of breaksAnywhere, so callers must
// test for a space first. '\r' is not a space here: it is kept at a line's end and takes a space's
// width.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Characters between which a line may break without a space.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// A half-open range: end is one past the last character.
struct Piece {
    std::size_t begin, end;  // indexes into the characters
    bool space;
};

// Breaks one text into lines, filling each as far as it goes. It keeps references to the text and
// font name, so both must outlive it, and run() moves the lines out, so it serves for one call.
class LineBuilder {
public:
    LineBuilder(const std::string& text, const std::string& font, float size, float maxWidth)
        : text_(text), font_(font), size_(size), max_(maxWidth), chars_(utf8::decode(text)) {}

    std::vector<TextLine> run() {
        std::size_t i = 0;
        std::size_t n = chars_.size();
        std::size_t paraStart = 0;
        // Runs one step past the end so that the last paragraph is emitted without a closing
        // newline. "a\n" therefore gives two lines, the second empty.
        for (; i <= n; ++i) {
            if (i == n || chars_[i].code == '\n') {
                paragraph(paraStart, i);
                paraStart = i + 1;
            }
        }
        return std::move(lines_);
    }

private:
    float width(std::size_t b, std::size_t e) {
        std::u32string s;
        // buildGlyphQuads replaces '\r' in the same way; the two must agree or the drawn glyphs
        // would not match the measured width.
        for (std::size_t k = b; k < e; ++k) s.push_back(chars_[k].code == '\r' ? U' ' : chars_[k].code);
        return FontLibrary::instance().measure(font_, size_, s);
    }
    void emit(std::size_t b, std::size_t e) {
        while (e > b && isSpace(chars_[e - 1].code)) --e;  // trailing spaces take no room
        TextLine line;
        if (e > b) {
            // Offsets and lengths count bytes of the UTF-8 text, while b and e count characters.
            std::size_t from = chars_[b].offset;
            std::size_t to = chars_[e - 1].offset + chars_[e - 1].length;
            line.text = text_.substr(from, to - from);
        }
        line.width = width(b, e);
        lines_.push_back(std::move(line));
    }
    void paragraph(std::size_t b, std::size_t e) {
        // Without a box width, lines end only at newlines, and leading spaces are kept.
        if (max_ <= 0) {
            emit(b, e);
            return;
        }
        // Pieces: runs of spaces, words, and single characters that break anywhere.
        std::vector<Piece> pieces;
        // "ab 中文" becomes the pieces "ab", " ", "中" and "文".
        for (std::size_t k = b; k < e;) {
            std::size_t s = k;
            if (isSpace(chars_[k].code)) {
                while (k < e && isSpace(chars_[k].code)) ++k;
                pieces.push_back({s, k, true});
            } else if (breaksAnywhere(chars_[k].code)) {
                ++k;
                pieces.push_back({s, k, false});
            } else {
                while (k < e && !isSpace(chars_[k].code) && !breaksAnywhere(chars_[k].code)) ++k;
                pieces.push_back({s, k, false});
            }
        }
        // An empty paragraph still gives a line, so blank lines keep their height.
        if (pieces.empty()) {
            emit(b, e);
            return;
        }
        // Whether a line fits is measured on the whole line as it will be shown,
        // so shaping across pieces (kerning, font runs) cannot push it past the box.
        std::size_t lineStart = pieces.front().begin;
        bool lineEmpty = true;
        for (const Piece& p : pieces) {
            // Spaces never start or break a line themselves; they count once a later word is
            // measured from lineStart.
            if (p.space) continue;
            if (!lineEmpty && width(lineStart, p.end) > max_) {
                // Ends before the word that does not fit; emit drops the spaces in between. At one
                // unit per character and a limit of 4, "aa bb" measures 5 and gives "aa", then
                // "bb".
                emit(lineStart, p.begin);
                lineEmpty = true;
            }
            if (!lineEmpty) continue;
            // Starting at the word leaves out the spaces before it, both after a break and at the
            // start of a wrapped paragraph.
            lineStart = p.begin;
            lineEmpty = false;
            if (width(p.begin, p.end) <= max_) continue;
            // A word wider than the box is cut between characters.
            std::size_t s = p.begin;
            for (std::size_t k = p.begin + 1; k <= p.end; ++k) {
                // The first condition keeps at least one character on each line, even in a box
                // narrower than that character. At one unit per character and a limit of 3, a word
                // of 7 is cut at 3 and 6.
                if (k - 1 > s && width(s, k) > max_) {
                    emit(s, k - 1);
                    s = k - 1;
                }
            }
            // The rest of the cut word stays open as the current line, so following words may join
            // it.
            lineStart = s;
        }
        // lineEmpty is still true here only for a paragraph of nothing but spaces, which gives one
        // empty line.
        emit(lineStart, lineEmpty ? lineStart : pieces.back().end);
    }

    const std::string& text_;
    const std::string& font_;
    float size_;
    float max_;
    std::vector<utf8::Char> chars_;
    std::vector<TextLine> lines_;
};

}  // namespace

TextLayout layoutText(const std::string& text, const std::string& fontName, float fontSize, const Size& box,
                      TextHAlignment hAlign, TextVAlignment vAlign) {
    TextLayout out;
    FontLibrary::Metrics m = FontLibrary::instance().metrics(fontName, fontSize);
    out.lineHeight = m.lineHeight;
    if (!text.empty()) out.lines = LineBuilder(text, fontName, fontSize, box.width).run();
    float widest = 0;
    for (const auto& l : out.lines) widest = std::max(widest, l.width);
    float textHeight = out.lineHeight * static_cast<float>(out.lines.size());
    // A given width is kept even if the text is narrower; otherwise the widest line, rounded up,
    // decides. A height of 0 grows to the text. Empty text has no lines, so it adds no height.
    if (box.width > 0) {
        out.size = Size(box.width, box.height > 0 ? box.height : textHeight);
    } else if (out.lines.empty()) {
        out.size = Size(box.width, box.height);
    } else {
        out.size = Size(std::ceil(widest), box.height > 0 ? box.height : textHeight);
    }
    // Height of the text block's upper edge above the bottom of the box. For a box of 100 and text
    // of 40 it is 100, 70 or 40 for top, center and bottom. Text taller than the box sticks out at
    // the bottom, on both sides or at the top.
    float top;
    switch (vAlign) {
        case TextVAlignment::Top: top = out.size.height; break;
        case TextVAlignment::Center: top = (out.size.height + textHeight) / 2; break;
        default: top = textHeight; break;
    }
    float gap = out.lineHeight - (m.ascender - m.descender);  // leading above the first line
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& l = out.lines[i];
        switch (hAlign) {
            case TextHAlignment::Left: l.x = 0; break;
            case TextHAlignment::Center: l.x = (out.size.width - l.width) / 2; break;
            case TextHAlignment::Right: l.x = out.size.width - l.width; break;
        }
        // Half the leading goes above each line. With line height 20, ascender 14 and descender -4
        // the gap is 2, so a top of 100 puts the first baseline at 85 and the next at 65.
        l.baselineY = top - static_cast<float>(i) * out.lineHeight - gap / 2 - m.ascender;
    }
    return out;
}

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleasedWith<Label>([&](Label* l) {
        return l->initWithSystemFont(text, fontName, fontSize, dimensions, hAlign, vAlign);
    });
}

bool Label::init() { return initWithSystemFont("", "Arial", 12, Size(), TextHAlignment::Left, TextVAlignment::Top); }

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    // Negative sizes become 0, which the layout takes as no limit in that direction.
    dimensions_ = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
    return true;
}

// Must follow each change to a field that layoutText reads. It drops the quads too, since they
// were placed from the old lines.
void Label::relayout() {
    TextLayout layout = layoutText(text_, fontName_, fontSize_, dimensions_, hAlign_, vAlign_);
    lines_ = std::move(layout.lines);
    lineHeight_ = layout.lineHeight;
    glyphsBuilt_ = false;
    glyphQuads_.clear();
    setContentSize(layout.size);
}

void Label::setString(const std::string& text) {
    // Setting the same text again is common for counters and scores, and shaping it again would
    // change nothing.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& name) {
    fontName_ = name;
    relayout();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    relayout();
}

// Needs no new layout: draw() reads the colour and offset and shifts the same quads.
void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

std::string Label::getFontFile() const { return FontLibrary::instance().fileForName(fontName_); }

void Label::buildGlyphQuads() {
    glyphsBuilt_ = true;
    glyphQuads_.clear();
    FontLibrary& fonts = FontLibrary::instance();
    GlyphAtlas& atlas = GlyphAtlas::instance();
    // Remembered so that draw() can tell when the entries taken below have gone stale.
    glyphGeneration_ = atlas.generation();
    for (const TextLine& line : lines_) {
        if (line.text.empty()) continue;
        std::u32string chars = utf8::toCodePoints(line.text);
        for (char32_t& c : chars)
            if (c == '\r') c = U' ';
        for (const FontLibrary::PlacedGlyph& g : fonts.layoutGlyphs(fontName_, fontSize_, chars)) {
            const GlyphAtlas::Entry& e = atlas.glyph(g.face, g.glyph);
            // Spaces have no picture; their advance is already in the positions of the glyphs
            // after them.
            if (!e.page) continue;
            // The picture's top is measured up from the baseline, so its lower edge is baseline +
            // top - height: with 20, 9 and 12 the quad spans 17 to 29.
            Rect r(line.x + g.x + static_cast<float>(e.left), line.baselineY + g.y + static_cast<float>(e.top - e.height),
                   static_cast<float>(e.width), static_cast<float>(e.height));
            glyphQuads_.push_back({e.page, r, e.uv});
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (lines_.empty() || getDisplayedOpacity() == 0) return;
    // After the atlas is cleared, the old quads point to pages it no longer holds, so they must be
    // replaced before any is drawn.
    if (!glyphsBuilt_ || glyphGeneration_ != GlyphAtlas::instance().generation()) buildGlyphQuads();
    if (glyphQuads_.empty()) return;
    const Color3B node = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    // Multiplies by the node's colour, 255 leaving a channel as it is: 200 under 128 gives 100.
    // Node opacity scales only the alpha.
    auto tint = [&](const Color4B& c) {
        return Color4B(static_cast<std::uint8_t>(c.r * node.r / 255), static_cast<std::uint8_t>(c.g * node.g / 255),
                       static_cast<std::uint8_t>(c.b * node.b / 255), static_cast<std::uint8_t>(c.a * opacity));
    };
    std::vector<Vertex> quads;
    quads.reserve(glyphQuads_.size() * 4 * (shadow_ ? 2 : 1));
    DrawState st;
    st.globalZ = getGlobalZOrder();
    // Glyphs of one page go out together, the shadow under the text.
    auto emit = [&](Texture2D* page) {
        if (quads.empty()) return;
        st.texture = page;
        renderer.drawQuads(st, quads.data(), quads.size() / 4);
        quads.clear();
    };
    // Pass 0 draws the shadow and pass 1 the text; without a shadow the loop starts at 1.
    for (int pass = shadow_ ? 0 : 1; pass < 2; ++pass) {
        const Color4B color = tint(pass == 0 ? shadowColor_ : textColor_);
        const Vec2 offset = pass == 0 ? Vec2(shadowOffset_.width, shadowOffset_.height) : Vec2();
        Texture2D* page = glyphQuads_.front().page;
        for (const GlyphQuad& g : glyphQuads_) {
            // Only neighbouring glyphs share a call: pages A, A, B, A make three batches per pass.
            if (g.page != page) {
                emit(page);
                page = g.page;
            }
            quads.resize(quads.size() + 4);
            makeQuad(&quads[quads.size() - 4], transform, Rect(g.rect.origin + offset, g.rect.size), color, g.uv);
        }
        // Sends the last batch, which no page change has flushed; it also empties the list before
        // the next pass changes colour.
        emit(page);
    }
}

std::string Label::getDescriptionDetail() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, " font=%s size=%g", dumpQuote(fontName_).c_str(), fontSize_);
    // The text is added to the string directly because it can be of any length; the fixed buffer
    // holds the other parts.
    std::string out = "text=" + dumpQuote(text_) + buf;
    if (dimensions_.width > 0 || dimensions_.height > 0) {
        // Indexed by the enum values, so the order of the names must follow the order of the
        // enums.
        static const char* const h[] = {"left", "center", "right"};
        static const char* const v[] = {"top", "center", "bottom"};
        std::snprintf(buf, sizeof buf, " box=(%g,%g) align=%s,%s", dimensions_.width, dimensions_.height,
                      h[static_cast<int>(hAlign_)], v[static_cast<int>(vAlign_)]);
        out += buf;
    }
    std::snprintf(buf, sizeof buf, " color=(%d,%d,%d,%d)", textColor_.r, textColor_.g, textColor_.b, textColor_.a);
    out += buf;
    if (shadow_) {
        std::snprintf(buf, sizeof buf, " shadow=(%g,%g) blur=%d", shadowOffset_.width, shadowOffset_.height,
                      shadowBlur_);
        out += buf;
    }
    return out;
}

}  // namespace engine
