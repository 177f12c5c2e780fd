#pragma once
// System fonts for text measures: font names are mapped to font files through
// aliases and fontconfig, loaded with FreeType and shaped with HarfBuzz.
//
// Default aliases (Debian packages in .ci/packages.d/nodes.txt):
//   "Arial"        → Liberation Sans (fonts-liberation2, metric-compatible)
//   "Arial-BoldMT" → Liberation Sans Bold
//   "Marker Felt"  → Comic Neue (fonts-comic-neue), a stand-in of the same casual kind
// Characters the chosen font lacks come from the fallbacks, in order:
// WenQuanYi Micro Hei (Chinese), DejaVu Sans (Arabic and most other scripts).
// Measures are in design units at one unit per pixel of the font size, so they
// are the same on every machine with the same packages. Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontLibrary {
public:
    static FontLibrary& instance();

    // Maps a font name to a fontconfig pattern ("Liberation Sans:bold"), replacing any alias.
    void setAlias(const std::string& name, const std::string& pattern);
    // The font file a name resolves to: an existing file path is used as is, then an
    // alias, then fontconfig's match of the name. Empty when no font is found at all.
    std::string fileForName(const std::string& name);
    // Fallback font files in order (those whose family fontconfig really has).
    const std::vector<std::string>& fallbackFiles();

    struct Metrics {
        float lineHeight = 0;  // distance between baselines
        float ascender = 0;
        float descender = 0;  // negative below the baseline
    };
    // Metrics of the named font at a pixel size (zero when no font exists).
    Metrics metrics(const std::string& name, float size);
    // Advance width of a run of characters (no line breaks) in the named font at
    // the size, shaped with HarfBuzz, characters missing from the font taken from
    // the fallbacks. Never fails: unknown glyphs take the font's missing-glyph width.
    float measure(const std::string& name, float size, std::u32string_view text);

    // The glyphs of a run as measure() shapes it: the face (an opaque key that stays
    // valid for the process), the glyph index and the pen position (x from the
    // run's start, y up from the baseline).
    struct PlacedGlyph {
        const void* face = nullptr;
        unsigned glyph = 0;
        float x = 0, y = 0;
    };
    std::vector<PlacedGlyph> layoutGlyphs(const std::string& name, float size, std::u32string_view text);
    // A glyph's coverage picture: width × height bytes, rows from the top; left and
    // top place it from the pen position (top: baseline to the first row, up).
    struct GlyphBitmap {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<unsigned char> coverage;
    };
    bool renderGlyph(const void* face, unsigned glyph, GlyphBitmap& out);

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    struct Face;
    Face* face(const std::string& file, int pixelSize);
    float shape(Face* face, std::u32string_view run, std::vector<PlacedGlyph>* glyphs = nullptr, float penX = 0);
    float shapeAll(const std::string& name, float size, std::u32string_view text, std::vector<PlacedGlyph>* glyphs);
    int pixelSizeOf(float size) const;

    void* ft_ = nullptr;  // FT_Library
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::string> resolved_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
    std::vector<std::string> fallbacks_;
    std::map<int, std::vector<Face*>> fallbackFaces_;  // by pixel size
    void* buffer_ = nullptr;                          // hb_buffer_t, reused
    bool fallbacksResolved_ = false;
};

}  // namespace engine
