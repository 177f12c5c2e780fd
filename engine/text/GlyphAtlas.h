#pragma once
// Glyph pictures for drawing labels: each glyph a label shows is rasterised once
// with FreeType into a page of white texels whose alpha is the coverage, packed in
// rows. Pages are 1024 × 1024; a new page starts when one is full. Main thread only.
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Geometry.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static GlyphAtlas& instance();

    struct Entry {
        Texture2D* page = nullptr;  // null for a glyph without ink (a space)
        Rect uv;                    // 0..1, origin top left
        int width = 0, height = 0, left = 0, top = 0;
    };
    // The glyph of FontLibrary::layoutGlyphs, rasterised on first use.
    const Entry& glyph(const void* face, unsigned glyph);
    std::size_t pageCount() const { return pages_.size(); }
    // Forgets every glyph and page (entries taken before are then stale).
    void clear();
    // Changes with each clear, so holders of entries know to take them again.
    unsigned generation() const { return generation_; }

private:
    GlyphAtlas() = default;
    bool place(int w, int h, int& x, int& y);
    std::map<std::pair<const void*, unsigned>, Entry> entries_;
    std::vector<RefPtr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    unsigned generation_ = 0;
};

}  // namespace engine
