#pragma once
// A scrolling list of cells over a data source. Only the cells that meet the
// view are in the tree; cells that leave it go to a queue, and the data source
// takes them back with dequeueCell() instead of making new ones.
//
// Vertical layout: the default fill order is bottom-up (cell 0 lowest); top-down
// puts cell 0 at the top. After reloadData the content's top edge is at the view's
// top edge. The view's position is its bottom-left corner unless the anchor is
// honoured (setIgnoreAnchorPointForPosition(false)).
//
// Touches: a one-by-one listener at the view's scene-graph priority claims
// touches that begin inside the view and swallows them; a drag of more than
// kScrollThreshold scrolls (the content follows the finger, clamped to the ends);
// a release without scrolling on a cell reports tableCellTouched.
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/TouchBinding.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <vector>

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    bool init() override;
    // The index the cell shows; −1 while queued.
    long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    void reset() { idx_ = -1; }
    const char* getDescriptionKind() const override { return "TableViewCell"; }
    std::string getDescriptionDetail() const override { return "idx=" + std::to_string(idx_); }

    TableViewCell() = default;

private:
    long idx_ = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Defaults to cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, long idx);
    virtual Size cellSizeForTable(TableView* table) { return Size(); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
    virtual void scrollViewDidScroll(TableView* table) {}
};

class TableView : public Node {
public:
    enum class Direction { Horizontal, Vertical };
    enum class VerticalFillOrder { TopDown, BottomUp };
    static constexpr float kScrollThreshold = 7.f;

    // The data source is not retained; a null one shows nothing.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Not retained.
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }

    // Asks the data source again for the count, sizes and visible cells.
    void reloadData();
    // A queued cell for reuse, or null.
    TableViewCell* dequeueCell();
    // The cell shown for an index, or null when it is not in view.
    TableViewCell* cellAtIndex(long idx) const;
    // Asks the data source for that index's cell again (when in view).
    void updateCellAtIndex(long idx);
    // Cells in the tree, by index.
    std::vector<TableViewCell*> getVisibleCells() const;
    std::size_t getQueuedCellCount() const { return queue_.size(); }
    long getCellCount() const { return static_cast<long>(positions_.empty() ? 0 : positions_.size() - 1); }

    // The container's offset in the view (clamped to the scroll range).
    void setContentOffset(const Vec2& offset);
    const Vec2& getContentOffset() const { return container_->getPosition(); }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    Node* getContainer() const { return container_; }
    Size getContainerSize() const { return container_->getContentSize(); }
    // A cell's rectangle in the container.
    Rect rectForIndex(long idx) const;

    void onEnter() override;
    void onExit() override;
    // Cells are drawn clipped to the view's rectangle.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    const char* getDescriptionKind() const override { return "TableView"; }
    std::string getDescriptionDetail() const override;

    TableView() = default;
    ~TableView() override;

private:
    template <class T>
    friend RefPtr<TouchListener> detail::bindSwallowingTouches(T*);
    void layoutCells();
    void recycle(TableViewCell* cell);
    long indexAt(const Vec2& containerPoint) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Node* container_ = nullptr;
    std::vector<float> positions_;  // start of each cell along the axis, then the total
    std::vector<RefPtr<TableViewCell>> used_;
    std::vector<RefPtr<TableViewCell>> queue_;
    RefPtr<TouchListener> listener_;
    RefPtr<TableViewCell> touchedCell_;
    Direction direction_ = Direction::Vertical;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    bool touchEnabled_ = true;
    bool bounceable_ = true;
    bool tracking_ = false;
    bool scrolling_ = false;
};

}  // namespace engine
