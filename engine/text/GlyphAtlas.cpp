/*
 * Packs glyph pictures into shared texture pages and remembers where each one lies. A lookup that
 * misses renders the glyph through FontLibrary, finds room on the last page and copies the
 * coverage into its alpha. Entries point to pages without owning them, so clearing the atlas
 * changes the generation to tell holders to drop theirs.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/graphics/Image.h"
#include "engine/text/FontLibrary.h"

namespace engine {

GlyphAtlas& GlyphAtlas::instance() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::clear() {
    entries_.clear();
    pages_.clear();
    ++generation_;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// Fills rows from left to right, each as tall as its tallest glyph. On a fresh page a 10 × 12
// glyph lands at (1, 1) and the next one at x = 12. Returns false only for a glyph larger than a
// page.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    constexpr int kGap = 1;  // keeps filtering from bleeding between glyphs
    if (w + kGap > kPageSize || h + kGap > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w + kGap > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kGap > kPageSize) {
        std::vector<std::uint8_t> blank(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
        // White even where transparent, so filtered glyph edges do not darken.
        for (std::size_t i = 0; i < blank.size(); i += 4) blank[i] = blank[i + 1] = blank[i + 2] = 255;
        Image* image = Image::createWithRgba(blank.data(), kPageSize, kPageSize);
        pages_.emplace_back(Texture2D::createWithImage(image, "glyph page " + std::to_string(pages_.size())));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    x = shelfX_ + kGap;
    y = shelfY_ + kGap;
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h + kGap);
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::glyph(const void* face, unsigned index) {
    auto key = std::make_pair(face, index);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // Stays without a page when there is no ink, rendering fails or the glyph does not fit; that
    // result is cached too.
    Entry e;
    FontLibrary::GlyphBitmap bm;
    int x = 0, y = 0;
    if (FontLibrary::instance().renderGlyph(face, index, bm) && bm.width > 0 && bm.height > 0 &&
        place(bm.width, bm.height, x, y)) {
        Texture2D* page = pages_.back().get();
        std::vector<std::uint8_t>& px = page->getImage()->getMutableData();
        for (int row = 0; row < bm.height; ++row)
            for (int col = 0; col < bm.width; ++col)
                px[(static_cast<std::size_t>(y + row) * kPageSize + x + col) * 4 + 3] =
                    bm.coverage[static_cast<std::size_t>(row) * bm.width + col];
        page->markPixelsChanged();
        const float k = 1.f / kPageSize;
        e.page = page;
        e.uv = Rect(x * k, y * k, bm.width * k, bm.height * k);
        e.width = bm.width;
        e.height = bm.height;
        e.left = bm.left;
        e.top = bm.top;
    }
    // Map references survive later insertions, so the result holds until clear().
    return entries_.emplace(key, e).first->second;
}

}  // namespace engine
