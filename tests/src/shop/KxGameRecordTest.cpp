/*
 * Plays games into the record manager and checks how the list, its rows and the detail dialog show
 * them. The fixture moves the writable folder to a temporary directory, maps picture names to the
 * test's picture folder and sets the time zone to UTC, and takes all this back in TearDown. A
 * typical test stores games with play, opens the list, touches a row and reads the detail that
 * appears below the list. The sharing tests also need a real GL context, because the shared
 * picture is captured from the screen.
 */
#include <cstdlib>
#include <ctime>

#include "engine/graphics/Image.h"
#include "engine/graphics/TextureCache.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/text/Label.h"
#include "src/data/KxDataHooks.h"
#include "src/data/KxRecordMgr.h"
#include "src/shop/KxGameRecordDetail.h"
#include "src/shop/KxGameRecordLayer.h"
#include "tests/engine/data/TempDir.h"
#include "tests/src/shop/ShopFixture.h"

namespace shoptest {
namespace {

class KxGameRecordTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The old path has to be read before it is replaced, since TearDown puts it back.
        savedWritable_ = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(writable_.path());
        // Drops a manager that may still hold another test's games; the next getInstance makes a
        // new one with the temporary folder in place.
        KxRecordMgr::freeInstance();
        // The hook captures this, so TearDown must clear it before the fixture is destroyed.
        KxDataHooks::get().getShotPathWithName = [this](const std::string& name) { return pics().path(name); };
        savedTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
        setenv("TZ", "UTC", 1);
        // A changed TZ takes effect for the C time functions through tzset. With UTC the expected
        // date texts are the same on each machine.
        tzset();
    }
    void TearDown() override {
        KxDataHooks::get().getShotPathWithName = nullptr;
        KxRecordMgr::freeInstance();
        engine::FileUtils::instance().setWritablePath(savedWritable_);
        setenv("TZ", savedTz_.c_str(), 1);
        tzset();
        ShopTest::TearDown();
    }

    // Stores a game against an opponent; n makes the date and picture name.
    void play(const std::string& id, int n, int result, int mask = 0) {
        // adopt takes over the reference that new created, so the record is released when r goes.
        auto r = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        r->id = id;
        r->nickName = "nick" + std::to_string(n);
        // Each step of n is one second, so a greater n means a newer game.
        r->date = std::to_string(1463493802 + n);
        r->peerShotName = "shot" + std::to_string(n) + ".png";
        r->makIndex = mask;
        r->distance = "12km";
        // Saving works on the current record, so the record has to be set before the result is
        // given.
        KxRecordMgr::getInstance()->setCurrentRecord(r.get());
        KxRecordMgr::getInstance()->saveRecordWithResult(result);
    }
    KxGameRecordLayer* openList() {
        list = KxGameRecordLayer::create();
        // Put straight into the lobby at the dialogs' z order, without the lobby's own way of
        // opening it.
        lobby->addChild(list, KxMatchScene::kDialogZOrder);
        steps(1);
        return list;
    }
    KxGameRecordDetail* openDetail(std::size_t row) {
        openList();
        // Calls the table's touch handler directly, so row positions on the screen do not matter
        // here. A new list is opened each time; a test that calls this twice has to remove the
        // first list itself.
        list->tableCellTouched(list->getTableView(), list->getTableView()->cellAtIndex(static_cast<long>(row)));
        steps(1);
        return childOf<KxGameRecordDetail>(list);
    }
    // Gives null when the table has no cell at idx or the cell is of another type.
    KxRecordCell* row(long idx) { return dynamic_cast<KxRecordCell*>(list->getTableView()->cellAtIndex(idx)); }

    KxGameRecordLayer* list = nullptr;

private:
    testutil::TempDir writable_;
    std::string savedWritable_;
    std::string savedTz_;
};

TEST_F(KxGameRecordTest, FiftyGamesNewestAtTheTop) {
    // One game more than the list keeps: of n = 0 to 50 the oldest, n = 0, falls out and nick50
    // comes first.
    for (int n = 0; n < 51; ++n) play("p", n, 2);
    openList();
    engine::TableView* table = list->getTableView();
    EXPECT_EQ(table->getCellCount(), 50);
    EXPECT_EQ(list->tableCellSizeForIndex(table, 7).height, 174);
    EXPECT_EQ(table->rectForIndex(7).size.height, 174);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->getNameLabel()->getString(), "nick50");
    EXPECT_EQ(row(1)->getNameLabel()->getString(), "nick49");
    // Compared in world units, because the order of the indexes alone does not tell which row is
    // drawn higher.
    EXPECT_GT(row(0)->convertToWorldSpace(engine::Vec2()).y, row(1)->convertToWorldSpace(engine::Vec2()).y);
    EXPECT_EQ(list->getEmptyLabel(), nullptr);
}

TEST_F(KxGameRecordTest, NoGamesShowTheTip) {
    openList();
    EXPECT_EQ(list->getTableView()->getCellCount(), 0);
    ASSERT_NE(list->getEmptyLabel(), nullptr);
    EXPECT_EQ(list->getEmptyLabel()->getString(), "No games yet");
}

TEST_F(KxGameRecordTest, ARowShowsTheGame) {
    struct Case {
        int result;
        std::string lac;
        bool win;
        std::string place;
    };
    // Result 2 is the one that shows the win mark; 0, 1 and -1 hide it. Place and distance are
    // joined by two spaces, and an empty place leaves the distance without leading spaces.
    for (const Case& c : {Case{2, "Paris", true, "Paris  12km"}, Case{0, "", false, "12km"}, Case{1, "", false, "12km"},
                          Case{-1, "", false, "12km"}}) {
        SCOPED_TRACE(c.result);
        auto record = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        record->nickName = "Zoe";
        record->isWin = c.result;
        record->lac = c.lac;
        record->distance = "12km";
        record->date = "1463493802";
        record->sex = 1;
        // The cell is filled without a table around it, so setData must not depend on one.
        KxRecordCell* cell = KxRecordCell::create();
        cell->setData(record.get());
        EXPECT_EQ(cell->getWinMark()->isVisible(), c.win);
        EXPECT_EQ(cell->getPlaceLabel()->getString(), c.place);
        EXPECT_EQ(cell->getDateLabel()->getString(), "2016-05-17 14:03:22");
        // The sex icon follows the name; the avatar keeps its size without pictures.
        EXPECT_FLOAT_EQ(cell->getSexIcon()->getPositionX(),
                        cell->getNameLabel()->getPositionX() + cell->getNameLabel()->getContentSize().width + 10);
        EXPECT_EQ(cell->getAvatar()->getContentSize(), engine::Size(164, 164));
    }
}

TEST_F(KxGameRecordTest, DatesInLocalTime) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Text without leading digits reads as 0, and so do the two numbers that cannot be shown: the
    // first does not fit 64 bits, the second gives a year too large for the int in struct tm.
    // "12x" keeps its leading digits and becomes second 12.
    for (const Case& c : {Case{"1463493802", "2016-05-17 14:03:22"}, Case{"abc", "1970-01-01 00:00:00"},
                          Case{"", "1970-01-01 00:00:00"}, Case{"99999999999999999999", "1970-01-01 00:00:00"},
                          Case{"67767976233532800", "1970-01-01 00:00:00"}, Case{"12x", "1970-01-01 00:00:12"}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(KxRecordCell::dateText(c.stored), c.shown);
    }
}

TEST_F(KxGameRecordTest, ARowOpensItsDetailAndTheBackKeyClosesBoth) {
    play("p", 0, 2);
    play("q", 1, 0);
    openList();
    steps(1);
    // The game against q is newer and stands in row 0. The tap lands 100 units right of the row's
    // centre and goes through the real touch path.
    tap(centre(row(0)) + engine::Vec2(100, 0));
    KxGameRecordDetail* detail = childOf<KxGameRecordDetail>(list);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getRecord()->id, "q");
    // The single back key closes the detail and the list together; held keeps the list readable
    // afterwards.
    engine::RefPtr<KxGameRecordLayer> held(list);
    backKey();
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(childOf<KxGameRecordDetail>(held.get()), nullptr);
}

TEST_F(KxGameRecordTest, ThePictureIsCutToThreeByFourAndTheMaskFollows) {
    struct Case {
        int w, h;
        engine::Rect crop;
        float scale;
    };
    // The largest 3 by 4 part is cut from the middle and scaled to a width of 270. For 640 by 480
    // the width is 480 * 3 / 4 = 360, the left edge (640 - 360) / 2 = 140 and the scale 270 / 360
    // = 0.75. For 300 by 600 the height is 400, 100 units are cut above and below, and the scale
    // is 270 / 300 = 0.9.
    const Case cases[] = {{480, 640, engine::Rect(0, 0, 480, 640), 0.5625f},
                          {640, 480, engine::Rect(140, 0, 360, 480), 0.75f},
                          {300, 600, engine::Rect(0, 100, 300, 400), 0.9f}};
    // Larger than any of the crops below, which reach at most 500 across and 640 down.
    pics().png("sp_mogu01.png", 700, 700);
    play("p", 0, 2, 2);
    KxGameRecordDetail* detail = openDetail(0);
    ASSERT_NE(detail, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const std::string name = "pic" + std::to_string(c.w) + ".png";
        pics().png(name, c.w, c.h);
        detail->setShotPic(pics().path(name), 2);
        // The mask must share the picture's crop and scale, otherwise the overlay would shift
        // against the face of the picture.
        for (engine::Sprite* s : {detail->getShotSprite(), detail->getMaskSprite()}) {
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(s->getTextureRect(), c.crop);
            EXPECT_FLOAT_EQ(s->getScale(), c.scale);
        }
        EXPECT_FLOAT_EQ(detail->getShotSprite()->getContentSize().width * c.scale, 270);
    }
    detail->setShotPic(pics().path("pic300.png"), 0);
    EXPECT_FALSE(detail->getMaskSprite()->isVisible());
    // A mask index from the file outside 1..3 shows no overlay.
    for (int outside : {4, -1, 1000}) {
        // Shows overlay 1 first, so the index outside the range has to hide a visible mask and
        // cannot pass by finding it hidden.
        detail->setShotPic(pics().path("pic300.png"), 1);
        detail->setShotPic(pics().path("pic300.png"), outside);
        EXPECT_FALSE(detail->getMaskSprite()->isVisible());
    }
}

TEST_F(KxGameRecordTest, AMissingPictureFallsBackToTheDefaultOrToNothing) {
    play("p", 0, 2, 1);
    KxGameRecordDetail* detail = openDetail(0);
    ASSERT_NE(detail, nullptr);
    // Neither shot0.png nor headDefault.png exists yet, so there is nothing to show and the mask
    // stays hidden with the picture, although the game has mask index 1.
    EXPECT_FALSE(detail->getShotSprite()->isVisible());
    EXPECT_FALSE(detail->getMaskSprite()->isVisible());
    pics().png("headDefault.png", 164, 164);
    // An empty path leads to the default picture. From 164 by 164 the crop is 164 * 3 / 4 = 123
    // wide and starts at (164 - 123) / 2 = 20.5.
    detail->setShotPic("", 1);
    EXPECT_TRUE(detail->getShotSprite()->isVisible());
    EXPECT_EQ(detail->getShotSprite()->getTextureRect(), engine::Rect(20.5f, 0, 123, 164));
    // Without the overlay picture the mask is an empty node over the visible picture.
    EXPECT_TRUE(detail->getMaskSprite()->isVisible());
    EXPECT_EQ(detail->getMaskSprite()->getContentSize(), engine::Size(123, 164));
}

TEST_F(KxGameRecordTest, TheScoreCountsWinsAndDefeatsAgainstTheOpponent) {
    // Against p there is one win (2) and one defeat (0). Results 1 and -1 count for neither side,
    // and the win against the other opponent stays out, which leaves 1 : 1.
    play("p", 0, 2);
    play("p", 1, 0);
    play("other", 2, 2);
    play("p", 3, 1);
    play("p", 4, -1);
    // Row 0 is the newest game against p, the one with result -1; the score covers the opponent's
    // games and not just the shown one.
    KxGameRecordDetail* detail = openDetail(0);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getScore(), "1 : 1");
    EXPECT_EQ(detail->getScoreLabel()->getString(), "1 : 1");
}

TEST_F(KxGameRecordTest, TappingThePictureStepsThroughTheOpponentsGames) {
    for (int n = 0; n < 3; ++n) {
        // 30 by 40 is already 3 by 4, so the whole picture is used.
        pics().png("shot" + std::to_string(n) + ".png", 30, 40);
        play("p", n, 2);
    }
    play("solo", 3, 2);
    // One game against the opponent: the picture stays.
    KxGameRecordDetail* solo = openDetail(0);
    ASSERT_NE(solo, nullptr);
    // The index counts the games against this opponent, newest first, and not the rows of the
    // list.
    EXPECT_EQ(solo->getShotIndex(), 0);
    tap(centre(solo->getShotFrame()));
    EXPECT_EQ(solo->getShotIndex(), 0);
    list->removeFromParent();
    // Three games: from the shown one to the next older, wrapping to the newest.
    KxGameRecordDetail* detail = openDetail(2);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getShotIndex(), 1);
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        tap(centre(detail->getShotFrame()));
        // The texture's key is the path of its file, so it names the picture on show. The indexes
        // go 2, 0, 1, which are the games n = 0, 2 and 1.
        shown.push_back(detail->getShotSprite()->getTexture()->getKey());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{pics().path("shot0.png"), pics().path("shot2.png"), pics().path("shot1.png")}));
    // A tap beside the picture does nothing (and reaches nothing below).
    tap(engine::Vec2(20, 20));
    // After three taps the index is back at 1, and the tap beside the picture leaves it there.
    EXPECT_EQ(detail->getShotIndex(), 1);
}

TEST_F(KxGameRecordTest, CyclingWorksWhenTheShownGameIsNotStored) {
    pics().png("shot0.png", 30, 40);
    struct Case {
        int stored;  // games stored against the opponent
        int indexAfter;
    };
    // An unstored game starts at -1. With one stored game the next index is -1 + 1 = 0; with none
    // there is nothing to step to and it stays -1.
    for (const Case& c : {Case{0, -1}, Case{1, 0}}) {
        SCOPED_TRACE(c.stored);
        KxRecordMgr::freeInstance();
        if (c.stored) play("p", 0, 2);
        auto unstored = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        unstored->id = "p";
        unstored->date = "5";
        // The detail is not added to a parent, so this reference keeps it alive.
        engine::RefPtr<KxGameRecordDetail> detail(KxGameRecordDetail::create(unstored.get()));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->getShotIndex(), -1);
        detail->changeShotPic();
        EXPECT_EQ(detail->getShotIndex(), c.indexAfter);
    }
}

TEST_F(KxGameRecordTest, TheSocialLink) {
    struct Case {
        int type;
        std::string socialId;
        bool active;
        bool asks;
    };
    // Type 13 turns the name and the icon on, but the question appears just when there is an id as
    // well. Type 10 leaves the name disabled and the icon hidden, so both taps have no effect.
    for (const Case& c : {Case{13, "fb7", true, true}, Case{13, "", true, false}, Case{10, "wx", false, false}}) {
        SCOPED_TRACE(c.type);
        auto record = engine::RefPtr<KxGameRecord>::adopt(new KxGameRecord());
        record->socialType = c.type;
        record->socialId = c.socialId;
        record->nickName = "Zoe";
        KxGameRecordDetail* detail = KxGameRecordDetail::create(record.get());
        scene->addChild(detail);
        EXPECT_EQ(detail->getNameItem()->isEnabled(), c.active);
        EXPECT_EQ(detail->getSocialIcon()->isVisible(), c.active);
        tap(centre(detail->getNameItem()));
        if (!c.asks) tap(centre(detail->getSocialIcon()));
        EXPECT_EQ(boxes(detail).size(), c.asks ? 1u : 0u);
        // The handler is given the box's answer directly. Cancel must not reach the bridge.
        detail->gotoFacebook(KxMessageBox::kCancelTag);
        EXPECT_EQ(bridge->count("gotoFacebook"), 0);
        detail->gotoFacebook(KxMessageBox::kConfirmTag);
        // Confirm passes the record's id on as it is; the handler does so for each of the three
        // cases, even for the empty id.
        EXPECT_EQ(bridge->count("gotoFacebook:" + c.socialId), 1);
        // The counts above belong to one case, so the calls must not add up.
        bridge->calls.clear();
        detail->removeFromParent();
    }
}

// A capture that completes after the detail has gone reaches nothing.
TEST_F(KxGameRecordTest, ACaptureCompletingAfterTheDetailHasGoneSharesNothing) {
    // Capturing needs real pixels; without a GL context the test stops here with the reason.
    ASSERT_NE(engine::gl::Context::get(), nullptr) << engine::gl::Context::lastError();
    director().setRenderer(engine::GLRenderer::create());
    // A small frame keeps the capture quick, and its width comes back as the width of the picture.
    director().setFrameSize(64, 114);
    bridge->shotFolder = pics().path("");
    play("p", 0, 2);
    KxGameRecordDetail* detail = openDetail(0);
    ASSERT_NE(detail, nullptr);
    detail->shareMenuPressed(nullptr);
    // The share press only starts the capture, which completes in a later step. Closing the detail
    // now puts its end before that completion.
    tap(centre(detail->getCloseButton()));
    EXPECT_EQ(childOf<KxGameRecordDetail>(list), nullptr);
    // Lets the capture complete with the detail gone.
    steps(3);
    // The picture was taken; only its sharing is dropped.
    EXPECT_NE(engine::Image::createWithFile(pics().path("shareScreenShot.jpg")), nullptr);
    EXPECT_EQ(bridge->count("shareRecordShot"), 0);
    EXPECT_EQ(list->getParent(), lobby);
    // Leaves the director without a renderer again, as the tests without GL expect it.
    director().setRenderer(nullptr);
}

TEST_F(KxGameRecordTest, SharingCapturesTheScreenIntoARealJpeg) {
    ASSERT_NE(engine::gl::Context::get(), nullptr) << engine::gl::Context::lastError();
    director().setRenderer(engine::GLRenderer::create());
    director().setFrameSize(64, 114);
    bridge->shotFolder = pics().path("");
    play("p", 0, 2);
    KxGameRecordDetail* detail = openDetail(0);
    ASSERT_NE(detail, nullptr);
    detail->shareMenuPressed(nullptr);
    steps(3);
    const std::string path = pics().path("shareScreenShot.jpg");
    // The bridge must get the full path of the file, once, so that it shares the picture just
    // written.
    EXPECT_EQ(bridge->count("shareRecordShot:" + path), 1);
    engine::Image* image = engine::Image::createWithFile(path);
    ASSERT_NE(image, nullptr);
    // The file is read back and its format checked, as the name's ending alone would not prove a
    // JPEG.
    EXPECT_EQ(image->getFileFormat(), engine::Image::Format::Jpeg);
    EXPECT_EQ(image->getWidth(), 64);
    director().setRenderer(nullptr);
}

TEST_F(KxGameRecordTest, TheEnginesCaptureWithoutPixelsReportsFailure) {
    play("p", 0, 2);
    KxGameRecordDetail* detail = openDetail(0);
    ASSERT_NE(detail, nullptr);
    // No renderer is set in this test, so the capture has no pixels. The failure must end without
    // a share call.
    detail->shareMenuPressed(nullptr);
    steps(3);
    EXPECT_EQ(bridge->count("shareRecordShot"), 0);
}

}  // namespace
}  // namespace shoptest
