/*
 * Lays out cells along one axis inside a container node and scrolls by moving that container.
 * reloadData turns the data source's sizes into running start positions, and rectForIndex derives
 * the cell rectangles from them. After a reload or an offset change, layoutCells recycles cells
 * that left the view and requests those that entered it. Cells in use carry their index, while
 * queued ones are reset and wait for dequeueCell. Touches either scroll through setContentOffset
 * or end as a tap reported to the delegate.
 */
#include "engine/ui/TableView.h"

#include "engine/base/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/TouchBinding.h"

#include <algorithm>
#include <cstdio>

namespace engine {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

// The bottom-left anchor lets a cell be placed directly at the origin of its rectangle.
bool TableViewCell::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

Size TableViewDataSource::tableCellSizeForIndex(TableView* table, long) { return cellSizeForTable(table); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createAutoreleasedWith<TableView>([&](TableView* t) { return t->initWithViewSize(dataSource, viewSize); });
}

// The view size and the container must be set before reloadData, which measures against the first
// and returns early without the second. The container is held by the child list; container_ is a
// plain pointer to it.
bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Node::init()) return false;
    dataSource_ = dataSource;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(viewSize);
    container_ = Node::create();
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
    reloadData();
    return true;
}

// A cell may be held elsewhere and outlive the table, so its index is cleared. Queued cells were
// already reset by recycle.
TableView::~TableView() {
    for (auto& cell : used_) cell->reset();
}

void TableView::setDirection(Direction d) {
    direction_ = d;
    reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    reloadData();
}

void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    reloadData();
}

// Callers take the cell out of used_ first. The delegate is told while the cell still has its
// index and parent; the reset follows. The local reference keeps the cell alive between leaving
// the container and entering the queue.
void TableView::recycle(TableViewCell* cell) {
    RefPtr<TableViewCell> keep(cell);
    if (delegate_) delegate_->tableCellWillRecycle(this, cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    queue_.push_back(cell);
}

// Returns the scroll position to the start: the top for vertical tables, the left for horizontal
// ones. The container is moved directly, so scrollViewDidScroll is not sent.
void TableView::reloadData() {
    if (!container_) return;
    // Delegate and data source calls below may drop the last outside reference to the table.
    RefPtr<TableView> keep(this);
    // The list is moved out first, so a delegate that looks up cells during recycling does not
    // meet a half-emptied list.
    std::vector<RefPtr<TableViewCell>> used = std::move(used_);
    used_.clear();
    for (auto& cell : used) recycle(cell.get());
    touchedCell_.reset();
    positions_.clear();
    long count = dataSource_ ? std::max(0L, dataSource_->numberOfCellsInTableView(this)) : 0;
    float pos = 0;
    positions_.reserve(static_cast<std::size_t>(count) + 1);
    for (long i = 0; i < count; ++i) {
        positions_.push_back(pos);
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        // Negative sizes count as zero, which keeps the positions from decreasing. Heights 40, -5
        // and 60 give the positions 0, 40, 40 and 100, one entry more than there are cells.
        pos += std::max(0.f, direction_ == Direction::Vertical ? s.height : s.width);
    }
    positions_.push_back(pos);
    const Size& view = getViewSize();
    container_->setContentSize(direction_ == Direction::Vertical ? Size(view.width, pos) : Size(pos, view.height));
    container_->setPosition(direction_ == Direction::Vertical ? minContainerOffset() : Vec2());
    layoutCells();
}

// With a view height of 200 and content of 500, y runs from 200 - 500 = -300 (top edges aligned)
// to 0. Content only 120 high gives 80 for both limits, so it stays at the top of the view.
Vec2 TableView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& c = container_->getContentSize();
    return Vec2(std::min(0.f, view.width - c.width), view.height - c.height);
}

Vec2 TableView::maxContainerOffset() const {
    const Size& view = getViewSize();
    const Size& c = container_->getContentSize();
    return Vec2(0, std::max(0.f, view.height - c.height));
}

void TableView::setContentOffset(const Vec2& offset) {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 o(std::clamp(offset.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
           std::clamp(offset.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y)));
    if (direction_ == Direction::Vertical)
        o.x = 0;
    else
        o.y = 0;
    // An offset that clamps to the current one ends here, so dragging past an end causes no layout
    // and no scroll report.
    if (o == container_->getPosition()) return;
    container_->setPosition(o);
    RefPtr<TableView> keep(this);
    layoutCells();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// The next position gives the cell's length, which is why the total is stored last. For heights 40
// and 60, cell 0 is at y = 0 bottom-up, and at 100 - 0 - 40 = 60 top-down. An index out of range
// gives an empty rectangle.
Rect TableView::rectForIndex(long idx) const {
    if (idx < 0 || idx >= getCellCount()) return Rect();
    float start = positions_[static_cast<std::size_t>(idx)];
    float length = positions_[static_cast<std::size_t>(idx) + 1] - start;
    const Size& c = container_->getContentSize();
    if (direction_ == Direction::Horizontal) return Rect(start, 0, length, c.height);
    float y = fillOrder_ == VerticalFillOrder::BottomUp ? start : c.height - start - length;
    return Rect(0, y, c.width, length);
}

long TableView::indexAt(const Vec2& p) const {
    for (long i = 0; i < getCellCount(); ++i)
        if (rectForIndex(i).containsPoint(p)) return i;
    return -1;
}

void TableView::layoutCells() {
    if (!dataSource_) return;
    const Vec2 offset = container_->getPosition();
    const Size& view = getViewSize();
    // The view's window in container coordinates.
    const Rect window(-offset.x, -offset.y, view.width, view.height);
    auto inView = [&](long i) {
        Rect r = rectForIndex(i);
        // The strict comparisons below would still accept a zero-height cell lying inside the
        // window, so empty rectangles are ruled out here.
        if (r.size.width <= 0 || r.size.height <= 0) return false;
        // Cells that only touch the window's edge are outside. With a window from 300 to 500 and
        // cells 50 high, the bottom-up cell 5 (250 to 300) is left out and cells 6 to 9 are shown.
        return r.getMaxX() > window.getMinX() && r.getMinX() < window.getMaxX() && r.getMaxY() > window.getMinY() &&
               r.getMinY() < window.getMaxY();
    };
    // Cells that left the view go to the queue.
    for (std::size_t k = 0; k < used_.size();) {
        if (!inView(used_[k]->getIdx())) {
            RefPtr<TableViewCell> cell = used_[k];
            used_.erase(used_.begin() + static_cast<long>(k));
            recycle(cell.get());
        } else {
            ++k;
        }
    }
    // This runs after the recycling pass so that the data source can reuse the cells just queued.
    for (long i = 0; i < getCellCount(); ++i)
        if (inView(i) && !cellAtIndex(i)) updateCellAtIndex(i);
}

void TableView::updateCellAtIndex(long idx) {
    if (!dataSource_ || idx < 0 || idx >= getCellCount()) return;
    // The old cell is queued before the data source is asked, so dequeueCell may hand back the
    // same one.
    if (TableViewCell* old = cellAtIndex(idx)) {
        RefPtr<TableViewCell> keep(old);
        used_.erase(std::find(used_.begin(), used_.end(), keep));
        recycle(old);
    }
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // The index stays without a cell when the data source returns null; the next layout pass asks
    // again if it is in view.
    if (!cell) return;
    RefPtr<TableViewCell> keep(cell);
    // A reused cell comes back out of the queue.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), keep), queue_.end());
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(rectForIndex(idx).origin);
    // A cell under another parent is moved without cleanup, since it stays in use.
    if (cell->getParent() != container_) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    used_.push_back(cell);
}

// Takes the oldest queued cell. The caller gets a plain pointer that lasts until the autorelease
// pool drains, unless something retains the cell, as used_ does once it is returned to the table.
TableViewCell* TableView::dequeueCell() {
    if (queue_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = queue_.front();
    queue_.erase(queue_.begin());
    cell->autorelease();
    cell->retain();  // the autorelease pool now holds the queue's reference
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (const auto& c : used_)
        if (c->getIdx() == idx) return c.get();
    return nullptr;
}

// used_ is in the order cells were added, which scrolling back and forth mixes up, hence the sort.
std::vector<TableViewCell*> TableView::getVisibleCells() const {
    std::vector<TableViewCell*> out;
    for (const auto& c : used_) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getIdx() < b->getIdx(); });
    return out;
}

void TableView::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = detail::bindSwallowingTouches(this);
}

// The listener's callbacks hold a plain pointer to this table, so it is removed on leaving the
// scene. Unbinding also clears listener_, which lets the next onEnter bind again.
void TableView::onExit() {
    detail::unbindTouches(listener_);
    tracking_ = false;
    touchedCell_.reset();
    Node::onExit();
}

// A second touch is refused while one is being tracked. A touch between cells is still claimed,
// with no touched cell, so it can scroll.
bool TableView::touchBegan(Touch* touch) {
    if (tracking_ || !touchEnabled_ || !isVisibleInTree() || !hitTest(touch->getLocation())) return false;
    tracking_ = true;
    scrolling_ = false;
    Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    touchedCell_ = cellAtIndex(indexAt(p));
    if (touchedCell_ && delegate_) delegate_->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::touchMoved(Touch* touch) {
    if (!tracking_) return;
    RefPtr<TableView> keep(this);
    if (!scrolling_) {
        // A distance of exactly 7 does not scroll yet. Once scrolling starts, it lasts until the
        // touch ends, even if the finger returns to its start.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kScrollThreshold) return;
        scrolling_ = true;
        // Giving up the touched cell here means the release cannot count as a tap.
        if (RefPtr<TableViewCell> cell = std::move(touchedCell_); cell && delegate_)
            delegate_->tableCellUnhighlight(this, cell.get());
    }
    // The content follows the finger (the delta in the view's own space).
    Vec2 now = convertToNodeSpace(touch->getLocation());
    // Both points are converted so that the movement is right when the view is scaled or rotated.
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    setContentOffset(getContentOffset() + (now - before));
}

void TableView::touchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    if (scrolling_ || !cell) return;
    if (delegate_) delegate_->tableCellUnhighlight(this, cell.get());
    Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    // The unhighlight call may have recycled the cell, leaving its index at -1. A release outside
    // all cells also gives -1, so the index is checked first to keep the two from matching.
    if (cell->getIdx() >= 0 && indexAt(p) == cell->getIdx() && delegate_) delegate_->tableCellTouched(this, cell.get());
}

void TableView::touchCancelled() {
    tracking_ = false;
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    if (cell && delegate_) delegate_->tableCellUnhighlight(this, cell.get());
}

std::string TableView::getDescriptionDetail() const {
    char buf[128];
    Vec2 o = container_->getPosition();
    std::snprintf(buf, sizeof buf, "cells=%ld shown=%zu queued=%zu offset=(%g,%g) order=%s", getCellCount(),
                  used_.size(), queue_.size(), o.x, o.y,
                  fillOrder_ == VerticalFillOrder::BottomUp ? "bottom-up" : "top-down");
    return buf;
}

// The quad covering the view is drawn between beginStencil and useStencil to form the clipping
// shape, and the children follow before endStencil. All steps use the same global z, so the order
// of these calls must be kept.
void TableView::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!isVisible()) return;
    const float z = getGlobalZOrder();
    renderer.beginStencil(z);
    Vertex q[4];
    const Size& s = getContentSize();
    makeQuad(q, parentTransform * getNodeToParentTransform(), Rect(0, 0, s.width, s.height), Color4B::WHITE);
    DrawState st;
    st.globalZ = z;
    renderer.drawQuads(st, q, 1);
    renderer.useStencil(z, false);
    Node::visit(renderer, parentTransform, parentDirty);
    renderer.endStencil(z);
}

}  // namespace engine
