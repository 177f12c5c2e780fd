/*
 * Draws a string as a row of equal cells cut from one texture. Layout and drawing are split: a
 * text change turns the bytes into cell indices and sets the content size, and draw() turns those
 * indices into quads on each call. The grid fields must be set before relayout() runs, which is
 * why initialisation fills them in first.
 */
#include "engine/text/LabelAtlas.h"

#include "engine/graphics/TextureCache.h"
#include "engine/nodes/SceneDump.h"
#include "engine/scene/Renderer.h"

#include <vector>

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    return createAutoreleasedWith<LabelAtlas>([&](LabelAtlas* l) {
        return l->initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    // Both sizes are divisors below, so zero must be refused before the grid is computed.
    if (itemWidth <= 0 || itemHeight <= 0 || !Node::init()) return false;
    Texture2D* texture = TextureCache::instance().addImage(charMapFile);
    if (!texture) return false;
    texture_ = texture;
    pictureName_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    // Integer division drops a partial cell at the right edge: a 100-pixel picture with 16-pixel
    // cells has 6 columns, and 4 pixels stay unused.
    columns_ = texture->getPixelsWide() / itemWidth;
    rows_ = texture->getPixelsHigh() / itemHeight;
    text_ = text;
    relayout();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelAtlas::relayout() {
    cells_.clear();
    // Reading bytes as unsigned keeps values from 0x80 up positive. With startChar_ 48, byte 55
    // gives cell 7 and byte 47 gives -1.
    for (unsigned char c : text_) {
        int cell = static_cast<int>(c) - startChar_;
        cells_.push_back(cell >= 0 && cell < getCellCount() ? cell : -1);
    }
    setContentSize(Size(static_cast<float>(text_.size()) * itemWidth_, static_cast<float>(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform) {
    // columns_ is 0 until a picture is loaded, so this also keeps a null texture_ from being used.
    if (cells_.empty() || getDisplayedOpacity() == 0 || columns_ <= 0) return;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    std::vector<Vertex> quads;
    quads.reserve(cells_.size() * 4);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i] < 0) continue;
        // Cells are numbered row by row: with 10 columns, cell 13 is column 3 of row 1.
        const int col = cells_[i] % columns_, row = cells_[i] / columns_;
        const Rect uv(static_cast<float>(col * itemWidth_) / tw, static_cast<float>(row * itemHeight_) / th,
                      static_cast<float>(itemWidth_) / tw, static_cast<float>(itemHeight_) / th);
        quads.resize(quads.size() + 4);
        makeQuad(&quads[quads.size() - 4], transform,
                 Rect(static_cast<float>(i) * itemWidth_, 0, static_cast<float>(itemWidth_),
                      static_cast<float>(itemHeight_)),
                 color, uv);
    }
    DrawState st;
    st.texture = texture_.get();
    st.globalZ = getGlobalZOrder();
    renderer.drawQuads(st, quads.data(), quads.size() / 4);
}

std::string LabelAtlas::getDescriptionDetail() const {
    return "text=" + dumpQuote(text_) + " picture=" + dumpQuote(pictureName_) + " cell=(" +
           std::to_string(itemWidth_) + "," + std::to_string(itemHeight_) + ")";
}

}  // namespace engine
