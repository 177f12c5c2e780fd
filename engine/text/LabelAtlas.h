#pragma once
// Character-map labels: a picture of equal glyph cells (left to right, then top
// to bottom), a cell size and the character of the first cell. Byte b of the
// text shows cell b − startChar; a byte without a cell is left blank but still
// takes a cell's width. Content size: (bytes × cell width, cell height).
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class LabelAtlas : public Node {
public:
    // Null when the picture cannot be loaded or a cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    Texture2D* getTexture() const { return texture_.get(); }
    int getCellCount() const { return columns_ * rows_; }
    // Cell index of each byte of the text, −1 for a byte without a cell.
    const std::vector<int>& getCells() const { return cells_; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    const char* getDescriptionKind() const override { return "LabelAtlas"; }
    std::string getDescriptionDetail() const override;

    LabelAtlas() = default;

private:
    void relayout();
    RefPtr<Texture2D> texture_;
    std::string pictureName_;
    std::string text_;
    std::vector<int> cells_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0, columns_ = 0, rows_ = 0;
};

}  // namespace engine
