/*
 * Checks that the table view lays out rows in both fill orders, creates only the rows in view and
 * reuses those that leave it, and tells a tap from a drag. The table asks its data source for
 * count, size and cells; the source first tries the table's queue and makes a new cell only when
 * that is empty. Scrolling moves the content offset, which is clamped to the content, and touches
 * reach the delegate as row indexes.
 */
#include "engine/ui/TableView.h"

#include "../scene/SceneFixture.h"
#include "engine/nodes/SceneDump.h"
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Serves as both data source and delegate. Tests change count or height directly, and the table
// learns of a new count only through reloadData.
struct Rows : TableViewDataSource, TableViewDelegate {
    long count = 4;
    float height = 130;
    int made = 0;
    std::vector<long> touched;
    Size tableCellSizeForIndex(TableView*, long) override { return Size(500, height); }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        TableViewCell* cell = table->dequeueCell();
        // An empty queue gives null. Counting just the newly created cells lets tests prove reuse.
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        // Set on each request, because a reused cell still carries the name of its former row.
        cell->setName("row" + std::to_string(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

using TableViewTest = SceneTest;

std::vector<float> cellYs(TableView* t) {
    std::vector<float> ys;
    for (auto* c : t->getVisibleCells()) ys.push_back(c->getPositionY());
    return ys;
}

TEST_F(TableViewTest, FillOrders) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(500, 520));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getVerticalFillOrder(), TableView::VerticalFillOrder::BottomUp);
    // Four rows of 130 fill the 520 view exactly. Bottom-up, row i sits at i * 130; top-down, at
    // 520 - (i + 1) * 130, so row 0 moves to 390.
    EXPECT_EQ(cellYs(table), (std::vector<float>{0, 130, 260, 390}));  // row 0 lowest
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    EXPECT_EQ(cellYs(table), (std::vector<float>{390, 260, 130, 0}));  // row 0 on top
    EXPECT_EQ(rows.made, 4);  // reloading reused every row

    // Fewer rows than room: the content hangs from the view's top edge.
    rows.count = 2;
    table->reloadData();
    // Two rows make 260 of content in a view of 520, so the offset is 520 - 260 = 260. Row 0 at
    // 130 within the content then shows at 390.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 260));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()).y, 390);
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getVisibleCells().empty());
    // With no rows left, all four cells made so far wait in the queue.
    EXPECT_EQ(table->getQueuedCellCount(), 4u);
}

TEST_F(TableViewTest, OnlyCellsInViewExistAndLeavingCellsAreReused) {
    Rows rows;
    rows.count = 20;
    rows.height = 100;
    TableView* table = TableView::create(&rows, Size(500, 300));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    auto idxs = [&] {
        std::vector<long> v;
        for (auto* c : table->getVisibleCells()) v.push_back(c->getIdx());
        return v;
    };
    EXPECT_EQ(idxs(), (std::vector<long>{0, 1, 2}));
    // The content is 2000 high, so the offset runs from 300 - 2000 = -1700 up to 0. Forty steps of
    // 45 make 1800, enough to run into the upper limit.
    for (int step = 0; step < 40; ++step) table->setContentOffset(table->getContentOffset() + Vec2(0, 45));
    EXPECT_EQ(idxs(), (std::vector<long>{17, 18, 19}));  // clamped at the bottom end
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    // Between row borders, four rows show at once, so a few more cells than the three seen at rest
    // are needed.
    EXPECT_LE(rows.made, 5);  // rows were reused, not made anew
    EXPECT_EQ(table->cellAtIndex(18)->getName(), "row18");
    // Far below the range, the offset stops at -1700, which shows the first rows again.
    table->setContentOffset(Vec2(0, -99999));
    EXPECT_EQ(idxs(), (std::vector<long>{0, 1, 2}));
}

TEST_F(TableViewTest, TapTouchesACellAndDragScrolls) {
    Scene* scene = runScene();
    // A swallowing list layer below, as a modal list has.
    Layer* list = Layer::create();
    list->setSwallowsTouches(true);
    list->setTouchEnabled(true);
    scene->addChild(list);
    Rows rows;
    rows.count = 10;
    rows.height = 100;
    TableView* table = TableView::create(&rows, Size(500, 300));
    table->setDelegate(&rows);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    // Without this the position would place the lower left corner, as in the button test below,
    // and not the anchor point.
    table->setIgnoreAnchorPointForPosition(false);
    table->setAnchorPoint(Vec2(0.5f, 0.5f));
    table->setPosition(320, 500);  // view from (70, 350) to (570, 650)
    list->addChild(table);
    input().injectTap(Vec2(300, 620));  // the top row
    steps(1);
    EXPECT_EQ(rows.touched, (std::vector<long>{0}));
    // The view shows rows 0 to 2 from the top, and y = 360 falls in the lowest, from 350 to 450.
    input().injectTap(Vec2(300, 360));
    steps(1);
    EXPECT_EQ(rows.touched, (std::vector<long>{0, 2}));
    input().injectTap(Vec2(10, 10));  // outside the view
    steps(1);
    EXPECT_EQ(rows.touched.size(), 2u);

    input().injectTouchBegan(1, Vec2(300, 400));
    input().injectTouchMoved(1, Vec2(300, 450));
    input().injectTouchMoved(1, Vec2(300, 600));
    input().injectTouchEnded(1, Vec2(300, 600));
    steps(1);
    EXPECT_EQ(rows.touched.size(), 2u);  // a drag touches no cell
    // Ten rows of 100 start at 300 - 1000 = -700, and the finger moved up by 600 - 400 = 200. The
    // offset of -500 shows content from 500 to 800, whose top row is row 2.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700 + 200));
    EXPECT_EQ(table->getVisibleCells().front()->getIdx(), 2);
    EXPECT_NE(dumpSceneGraph(table).find("TableViewCell name=\"row2\""), std::string::npos);
}

TEST_F(TableViewTest, ButtonInACellTakesItsTouchBeforeTheTable) {
    Scene* scene = runScene();
    struct Goods : Rows {
        int bought = 0;
        TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
            TableViewCell* cell = Rows::tableCellAtIndex(table, idx);
            // A cell from the queue already has its menu, so the button is added only to an empty
            // one; otherwise each reuse would stack another on top.
            if (cell->getChildrenCount() == 0) {
                MenuItem* buy = MenuItem::create([this](Ref*) { ++bought; });
                // The item has no picture to take a size from, so its touch area is set by hand:
                // centred at (440, 65), it covers x from 390 to 490.
                buy->setContentSize(Size(100, 60));
                buy->setPosition(440, 65);
                Menu* menu = Menu::create({buy});
                cell->addChild(menu);
            }
            return cell;
        }
    } goods;
    TableView* table = TableView::create(&goods, Size(500, 520));
    table->setDelegate(&goods);
    table->setPosition(72, 30);
    scene->addChild(table);
    input().injectTap(Vec2(72 + 440, 30 + 65));  // the buy button of row 0 (lowest)
    steps(1);
    EXPECT_EQ(goods.bought, 1);
    // The button's tap must not count as a touch on the row too, or buying would also select it.
    EXPECT_TRUE(goods.touched.empty());
    input().injectTap(Vec2(72 + 100, 30 + 65));  // the same row, off the button
    steps(1);
    EXPECT_EQ(goods.touched, (std::vector<long>{0}));
}

}  // namespace
}  // namespace engine::test
