/*
 * Checks the text layer from font lookup up to finished labels: which file a font name leads to,
 * how wide text measures, how lines wrap and align in a box, and how the picture-based atlas label
 * maps characters to cells. Most tests create a label and read back its size, lines or cells, so
 * layout is tested without drawing. Labels gather in the shared autorelease pool until a drain, so
 * a label pointer must not be used after one.
 */
#include "engine/text/Label.h"

#include "../graphics/PictureFixtures.h"
#include "engine/base/Random.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/LabelAtlas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {
namespace {

// Labels are autoreleased; no director runs here, so each test drains the pool.
class LabelTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};
using LabelAtlasTest = LabelTest;

// Measures through a real label, so the result includes the label's rounding. The label itself
// stays in the pool until the next drain.
float widthOf(const std::string& text, const std::string& font = "Arial", float size = 24) {
    Label* l = Label::createWithSystemFont(text, font, size);
    return l->getContentSize().width;
}

// With no slash in the path, rfind gives npos, and npos + 1 wraps to 0, so the whole string comes
// back.
std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST_F(LabelTest, NamedFontsMapToStatedStandIns) {
    auto& fonts = FontLibrary::instance();
    EXPECT_EQ(fileName(fonts.fileForName("Arial")), "LiberationSans-Regular.ttf");
    EXPECT_EQ(fileName(fonts.fileForName("Arial-BoldMT")), "LiberationSans-Bold.ttf");
    EXPECT_EQ(fileName(fonts.fileForName("Marker Felt")), "ComicNeue-Regular.otf");
    EXPECT_FALSE(fonts.fileForName("No Such Font Family").empty());  // fontconfig's best
    EXPECT_EQ(fonts.fallbackFiles().size(), 2u);
}

TEST_F(LabelTest, WidthGrowsWithTheTextAndIsTheSameEveryRun) {
    float last = 0;
    std::string text;
    for (char c : std::string("Mina 42 wins")) {
        text += c;
        float w = widthOf(text);
        // A trailing space may add no width, so equality is allowed there; other characters must
        // widen the text.
        if (c == ' ')
            EXPECT_GE(w, last) << text;
        else
            EXPECT_GT(w, last) << text;
        last = w;
    }
    // After the loop, last holds the width of the full text, so this measures the same string a
    // second time and demands exactly the same float.
    EXPECT_EQ(widthOf("Mina 42 wins"), last);
    // Pinned for the packaged Liberation Sans: a change means the measures moved.
    EXPECT_EQ(widthOf("Hello"), 55);  // 2.278 em at 24, rounded up
    EXPECT_GT(widthOf("Hello", "Arial-BoldMT"), widthOf("Hello"));
    Label* l = Label::createWithSystemFont("X", "Arial", 30);
    EXPECT_EQ(l->getLineHeight(), 35);
    EXPECT_EQ(l->getContentSize().height, 35);
    EXPECT_EQ(widthOf(""), 0);
    EXPECT_EQ(Label::createWithSystemFont("", "Arial", 24)->getContentSize(), Size());
}

TEST_F(LabelTest, ChineseAndArabicComeFromTheFallbacks) {
    float zh = widthOf("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", "Arial", 20);  // 中文字
    EXPECT_NEAR(zh, 60, 2);  // full-width characters, one em each
    float ar = widthOf("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");            // مرحبا
    EXPECT_GT(ar, 20);
    EXPECT_LT(ar, 120);
    // The Java side's surrogate form measures as the 4-byte character does.
    EXPECT_EQ(widthOf("a\xED\xA0\xBD\xED\xB8\x80"), widthOf("a\xF0\x9F\x98\x80"));
}

TEST_F(LabelTest, AnyBytesAreShownWithoutFailing) {
    Random& rng = Random::instance();
    // A fixed seed gives the same byte strings on each run, so a failure can be repeated. Lengths
    // run from 0 to 39, which includes the empty string.
    rng.seed(7);
    for (int i = 0; i < 300; ++i) {
        std::string bytes;
        int n = static_cast<int>(rng.arc4random() % 40);
        for (int k = 0; k < n; ++k) bytes += static_cast<char>(rng.arc4random() & 0xFF);
        // Odd rounds wrap at a width of 90 and even rounds have no box, so both layout paths meet
        // broken bytes.
        Label* l = Label::createWithSystemFont(bytes, "Arial", 24, i % 2 ? Size(90, 0) : Size());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getString(), bytes);
        EXPECT_TRUE(std::isfinite(l->getContentSize().width));
        EXPECT_GE(l->getContentSize().width, 0);
    }
    AutoreleasePool::instance().drain();
}

TEST_F(LabelTest, FixedBoxWrapsAndAligns) {
    const std::string text = "one two three four five six";
    Label* l = Label::createWithSystemFont(text, "Arial", 24, Size(120, 200), TextHAlignment::Center,
                                           TextVAlignment::Top);
    EXPECT_EQ(l->getContentSize(), Size(120, 200));
    ASSERT_GT(l->getStringNumLines(), 1);
    std::string joined;
    for (const auto& line : l->getLines()) {
        EXPECT_LE(line.width, 120) << line.text;
        EXPECT_NEAR(line.x, (120 - line.width) / 2, 0.01);
        // The space at a break belongs to neither line's text, so one is put back between lines
        // before comparing with the source.
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text);  // breaks only at the spaces
    float firstTop = l->getLines().front().baselineY;
    // Baselines are measured up from the box's bottom edge, so a top-aligned first line lies less
    // than one line height below 200.
    EXPECT_GT(firstTop, 200 - l->getLineHeight());

    l->setAlignment(TextHAlignment::Right, TextVAlignment::Bottom);
    for (const auto& line : l->getLines()) EXPECT_NEAR(line.x + line.width, 120, 0.01);
    EXPECT_LT(l->getLines().back().baselineY, l->getLineHeight());
    l->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
    for (const auto& line : l->getLines()) EXPECT_EQ(line.x, 0);

    // A zero box height takes the lines' height; a long word is cut between characters.
    Label* tall = Label::createWithSystemFont("Supercalifragilistic", "Arial", 24, Size(90, 0));
    EXPECT_GT(tall->getStringNumLines(), 1);
    EXPECT_EQ(tall->getContentSize().height, tall->getLineHeight() * tall->getStringNumLines());
    for (const auto& line : tall->getLines()) EXPECT_LE(line.width, 90);
    // Chinese wraps between characters; a line feed always breaks.
    Label* zh = Label::createWithSystemFont("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87", "Arial",
                                            20, Size(45, 0));
    // Five characters of about 20 each in a width of 45 go two to a line: 2 + 2 + 1 makes three
    // lines.
    EXPECT_EQ(zh->getStringNumLines(), 3);
    // The final line feed opens an empty third line, which is counted too.
    EXPECT_EQ(Label::createWithSystemFont("a\nb\n", "Arial", 20)->getStringNumLines(), 3);
}

TEST_F(LabelTest, NameLabelGetsAFixedBoxWhenTooWide) {
    Label* name = Label::createWithSystemFont("Alexandria Longname", "Arial", 24);
    ASSERT_GT(name->getContentSize().width, 90);
    name->setDimensions(90, 30);
    EXPECT_EQ(name->getContentSize(), Size(90, 30));
    name->enableShadow(Color4B::BLACK, Size(2, -2), 0);
    EXPECT_TRUE(name->isShadowEnabled());
    EXPECT_EQ(name->getShadowOffset(), Size(2, -2));
    EXPECT_NE(name->getDescriptionDetail().find("box=(90,30)"), std::string::npos);
}

TEST_F(LabelAtlasTest, CellsAndSize) {
    PictureFolder pics;
    pics.png("shuzi.png", 57 * 18, 90);
    EXPECT_EQ(LabelAtlas::create("1", "missing.png", 19, 49, '0'), nullptr);
    // A zero cell width is refused at creation, just as a missing picture is.
    EXPECT_EQ(LabelAtlas::create("1", "shuzi.png", 0, 90, '0'), nullptr);
    LabelAtlas* code = LabelAtlas::create("", "shuzi.png", 57, 90, '0');
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getContentSize(), Size(0, 90));
    std::string text = "7";
    text += static_cast<char>(58 + 3);  // the letter at position 13
    text += '/';                        // before the first cell
    code->setString(text);
    EXPECT_EQ(code->getContentSize(), Size(3 * 57, 90));
    // A cell number is the character's code minus the start character's: '7' gives 55 - 48 = 7,
    // code 61 gives 13, and '/' gives 47 - 48 = -1. The character without a cell still takes up a
    // width, hence 3 * 57 above.
    EXPECT_EQ(code->getCells(), (std::vector<int>{7, 13, -1}));
    EXPECT_EQ(code->getCellCount(), 18);
    // The start character may be a control code: with start 1, the byte 1 lands on cell 0.
    LabelAtlas* odd = LabelAtlas::create("\x01", "shuzi.png", 57, 90, 1);
    EXPECT_EQ(odd->getCells(), (std::vector<int>{0}));
}

}  // namespace
}  // namespace engine::test
