/*
 * Turns a font name and size into widths, glyph positions and coverage pictures. A name resolves
 * to a file, a file and whole pixel size to a cached Face, and text is split into runs of one face
 * that HarfBuzz shapes one after another. Measuring and laying out share that path and differ only
 * in whether glyphs are collected, so their widths agree. Faces live until the library is
 * destroyed, which lets the fallback lists and the placed glyphs hold plain pointers to them. All
 * shaping reuses one buffer, so calls must not overlap.
 */
#include "engine/text/FontLibrary.h"

#include "engine/base/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <sys/stat.h>

namespace engine {

// One font file at one pixel size. The HarfBuzz font holds its own reference to the FreeType face,
// so the face goes away only when both are released.
struct FontLibrary::Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    ~Face() {
        if (hb) hb_font_destroy(hb);
        if (ft) FT_Done_Face(ft);
    }
    bool has(char32_t c) const { return FT_Get_Char_Index(ft, c) != 0; }
};

namespace {

const char* const kFallbackFamilies[] = {"WenQuanYi Micro Hei", "DejaVu Sans"};

// Accepts absolute paths only, so a font name such as "Arial" never picks up a file in the working
// directory.
bool isFile(const std::string& path) {
    struct stat st;
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// fontconfig's best match of a pattern; with requireFamily, only a font of that family.
std::string match(const std::string& pattern, const char* requireFamily = nullptr) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    // Both substitutions must come before FcFontMatch: the first applies the configured rules, the
    // second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    std::string file;
    if (m) {
        FcChar8* f = nullptr;
        FcChar8* family = nullptr;
        // fontconfig returns its nearest font even when the wanted family is not installed, so the
        // family of the result is compared, ignoring case.
        bool familyOk = true;
        if (requireFamily) {
            familyOk = FcPatternGetString(m, FC_FAMILY, 0, &family) == FcResultMatch &&
                       FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(requireFamily)) == 0;
        }
        // The string belongs to the matched pattern, so it is copied before the pattern is
        // destroyed.
        if (familyOk && FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<char*>(f);
        FcPatternDestroy(m);
    }
    return file;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log("fonts: FreeType did not start");
        lib = nullptr;
    }
    // Null after a failed start; face() then returns null and metrics and widths come out as zero.
    ft_ = lib;
    FcInit();
    aliases_["Arial"] = "Liberation Sans:regular";
    aliases_["ArialMT"] = "Liberation Sans:regular";
    aliases_["Arial-BoldMT"] = "Liberation Sans:bold";
    aliases_["Arial Bold"] = "Liberation Sans:bold";
    aliases_["Marker Felt"] = "Comic Neue:regular";
    aliases_["MarkerFelt-Thin"] = "Comic Neue:regular";
    aliases_["MarkerFelt-Wide"] = "Comic Neue:bold";
}

// Faces must go before FT_Done_FreeType, since releasing a face needs the library it was opened
// with.
FontLibrary::~FontLibrary() {
    if (buffer_) hb_buffer_destroy(static_cast<hb_buffer_t*>(buffer_));
    faces_.clear();
    if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
    FcFini();
}

// Forgets the cached file so that the next lookup sees the new alias. Faces already loaded are
// keyed by file and stay valid.
void FontLibrary::setAlias(const std::string& name, const std::string& pattern) {
    aliases_[name] = pattern;
    resolved_.erase(name);
}

// Aliases are looked up once, not chained. A name that matches nothing falls back to "sans", and
// even an empty result is cached, so a missing font is searched and logged once until setAlias
// changes that name.
std::string FontLibrary::fileForName(const std::string& name) {
    if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    std::string file;
    if (isFile(name)) {
        file = name;
    } else {
        auto alias = aliases_.find(name);
        file = match(alias != aliases_.end() ? alias->second : (name.empty() ? std::string("sans") : name));
        if (file.empty()) file = match("sans");
    }
    if (file.empty()) log("fonts: no font for \"%s\"", name.c_str());
    resolved_[name] = file;
    return file;
}

const std::vector<std::string>& FontLibrary::fallbackFiles() {
    if (!fallbacksResolved_) {
        // A flag rather than a test for an empty list, so that a system with neither family is not
        // searched again on each call.
        fallbacksResolved_ = true;
        for (const char* family : kFallbackFamilies) {
            std::string file = match(family, family);
            if (!file.empty()) fallbacks_.push_back(file);
        }
    }
    return fallbacks_;
}

// Rounds to whole pixels, so close sizes share a face: 12.4 gives 12 and 12.5 gives 13. Zero,
// negative and NaN sizes give 1.
int FontLibrary::pixelSizeOf(float size) const {
    if (!(size > 0)) return 1;
    if (size > 1000) return 1000;
    return static_cast<int>(std::lround(size));
}

FontLibrary::Face* FontLibrary::face(const std::string& file, int pixelSize) {
    if (file.empty() || !ft_) return nullptr;
    auto key = std::make_pair(file, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    auto f = std::make_unique<Face>();
    if (FT_New_Face(static_cast<FT_Library>(ft_), file.c_str(), 0, &f->ft) != 0) {
        f->ft = nullptr;
        log("fonts: cannot load %s", file.c_str());
        // The failure is cached as null, so the file is not opened and logged again for this size.
        faces_[key] = nullptr;
        return nullptr;
    }
    // A width of 0 means the same as the height. This must precede the HarfBuzz font, which takes
    // its scale from the face's current size.
    FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(pixelSize));
    f->hb = hb_ft_font_create_referenced(f->ft);
    // The same hinting choice as in renderGlyph, so advances and pictures come from the same
    // unhinted outlines.
    hb_ft_font_set_load_flags(f->hb, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    Face* raw = f.get();
    faces_[key] = std::move(f);
    return raw;
}

FontLibrary::Metrics FontLibrary::metrics(const std::string& name, float size) {
    Metrics m;
    Face* f = face(fileForName(name), pixelSizeOf(size));
    if (!f) return m;
    // FreeType gives these in 1/64 pixel: 800 is 12.5. Only the line height is rounded up, so 883
    // (13.8) becomes 14.
    const FT_Size_Metrics& sm = f->ft->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.f;
    m.descender = static_cast<float>(sm.descender) / 64.f;
    m.lineHeight = std::ceil(static_cast<float>(sm.height) / 64.f);
    return m;
}

// Shapes one run with one face and returns its advance; glyphs, when given, are appended starting
// at penX. Advances are summed as integers in 1/64 pixel: with 600 and 650 the second glyph sits
// at penX + 9.375 and the result is 19.53125.
float FontLibrary::shape(Face* f, std::u32string_view run, std::vector<PlacedGlyph>* glyphs, float penX) {
    if (run.empty()) return 0;
    if (!buffer_) buffer_ = hb_buffer_create();
    auto* buf = static_cast<hb_buffer_t*>(buffer_);
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(run.data()), static_cast<int>(run.size()), 0,
                        static_cast<int>(run.size()));
    // Sets direction, script and language from the characters; hb_shape needs a direction.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f->hb, buf, nullptr, 0);
    unsigned count = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    hb_glyph_info_t* info = glyphs ? hb_buffer_get_glyph_infos(buf, nullptr) : nullptr;
    long total = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (glyphs) {
            PlacedGlyph g;
            g.face = f;
            // After shaping, this field holds a glyph index of the face, no longer a character.
            g.glyph = info[i].codepoint;
            // The offset shifts this glyph alone; only the advance moves the pen.
            g.x = penX + static_cast<float>(total + pos[i].x_offset) / 64.f;
            g.y = static_cast<float>(pos[i].y_offset) / 64.f;
            glyphs->push_back(g);
        }
        total += pos[i].x_advance;
    }
    return static_cast<float>(total) / 64.f;
}

float FontLibrary::measure(const std::string& name, float size, std::u32string_view text) {
    return shapeAll(name, size, text, nullptr);
}

std::vector<FontLibrary::PlacedGlyph> FontLibrary::layoutGlyphs(const std::string& name, float size,
                                                                std::u32string_view text) {
    std::vector<PlacedGlyph> glyphs;
    shapeAll(name, size, text, &glyphs);
    return glyphs;
}

bool FontLibrary::renderGlyph(const void* face, unsigned glyph, GlyphBitmap& out) {
    const auto* f = static_cast<const Face*>(face);
    if (!f || !f->ft) return false;
    // The slot is overwritten by the next glyph loaded from this face, so the picture is copied
    // out below. On failure the output is left untouched.
    if (FT_Load_Glyph(f->ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = f->ft->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out.width; ++x) {
            // One-bit pictures pack eight pixels to a byte, highest bit first: x = 10 reads bit 5
            // of byte 1 and becomes 0 or 255.
            unsigned char v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                                   : row[x];
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = v;
        }
    }
    return true;
}

float FontLibrary::shapeAll(const std::string& name, float size, std::u32string_view text,
                            std::vector<PlacedGlyph>* glyphs) {
    const int px = pixelSizeOf(size);
    Face* primary = face(fileForName(name), px);
    if (!primary) return 0;
    std::vector<Face*>& fallbacks = fallbackFaces_[px];
    if (fallbacks.empty())
        for (const auto& file : fallbackFiles())
            if (Face* f = face(file, px)) fallbacks.push_back(f);
    // Split into runs of one face each: a character goes to the first face that has
    // it (combining marks stay with the run before them), or to the primary face.
    float width = 0;
    std::size_t start = 0;
    Face* current = nullptr;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        Face* pick = primary;
        // The current face is asked before the primary one, so after a switch to a fallback, later
        // characters stay there as long as it has them. This keeps runs long, and kerning and
        // ligatures work only within a run.
        if (current && current->has(c)) {
            pick = current;
        } else if (!primary->has(c)) {
            for (Face* f : fallbacks)
                if (f->has(c)) {
                    pick = f;
                    break;
                }
        }
        if (pick != current) {
            // The width so far is the pen position where the finished run starts.
            if (current) width += shape(current, text.substr(start, i - start), glyphs, width);
            current = pick;
            start = i;
        }
    }
    if (current) width += shape(current, text.substr(start), glyphs, width);
    return width;
}

}  // namespace engine
