/*
 * Checks the text tables and picture names chosen by the process-wide region of KxLocalize. The
 * fixture writes a small property list for each language into a temporary folder and points the
 * shared FileUtils there. Switching the region loads a table, from which locString then answers,
 * while locPictureFile only appends a language suffix.
 */
#include "src/data/KxLocalize.h"

#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"
#include "tests/engine/data/TempDir.h"

namespace {

// Wraps key and value elements in a complete property list, so that tests spell out only the
// entries.
std::string table(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

class KxLocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileUtils::instance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.searchPaths();
        files.setResourceRoot(dir.path());
        files.setSearchPaths({});
        // Region and loaded table outlive a test, so they are cleared before and after each one.
        KxLocalize::reset();
        // "ok" is in each table with a different text, which shows the table in use; "cnOnly" and
        // "n" exist in one table each.
        dir.write("stringCn.plist", table("<key>ok</key><string>好</string><key>cnOnly</key><string>只</string>"));
        dir.write("stringEn.plist", table("<key>ok</key><string>OK</string><key>n</key><integer>3</integer>"));
        dir.write("stringAr.plist", table("<key>ok</key><string>\xD8\xAD\xD8\xB3\xD9\x86\xD8\xA7</string>"));
    }
    void TearDown() override {
        KxLocalize::reset();
        auto& files = engine::FileUtils::instance();
        files.setSearchPaths(savedPaths_);
        files.setResourceRoot(savedRoot_);
    }

    testutil::TempDir dir;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(KxLocalizeTest, BeforeAnyRegionTextsAreEmptyAndPicturesEnglish) {
    EXPECT_EQ(KxLocalize::getRegion(), -1);
    EXPECT_EQ(KxLocalize::locString("ok"), "");
    EXPECT_EQ(KxLocalize::locPictureFile("c3_ready"), "c3_ready_en.png");
}

TEST_F(KxLocalizeTest, EachRegionReadsItsTableAndSuffix) {
    struct Case {
        KxRegion region;
        const char* text;
        const char* picture;
    };
    // Region 5 has no table of its own and gets the English text and suffix.
    const Case cases[] = {{0, "好", "c3_ready_cn.png"},
                          {1, "OK", "c3_ready_en.png"},
                          {2, "\xD8\xAD\xD8\xB3\xD9\x86\xD8\xA7", "c3_ready_ar.png"},
                          {5, "OK", "c3_ready_en.png"}};
    for (const Case& c : cases) {
        KxLocalize::setRegion(c.region);
        EXPECT_EQ(KxLocalize::getRegion(), c.region);
        EXPECT_EQ(KxLocalize::locString("ok"), c.text) << c.region;
        EXPECT_EQ(KxLocalize::locPictureFile("c3_ready"), c.picture) << c.region;
    }
}

TEST_F(KxLocalizeTest, MissingKeysAndNonTextEntriesGiveTheEmptyText) {
    KxLocalize::setRegion(kRegionChinese);
    EXPECT_EQ(KxLocalize::locString("cnOnly"), "只");
    // The switch replaces the Chinese table entirely: "cnOnly" does not fall back to it, and the
    // integer under "n" is not turned into text.
    KxLocalize::setRegion(kRegionEnglish);
    EXPECT_EQ(KxLocalize::locString("cnOnly"), "");
    EXPECT_EQ(KxLocalize::locString("n"), "");
    EXPECT_EQ(KxLocalize::locString(""), "");
}

TEST_F(KxLocalizeTest, UnsetAndSameRegionChangeNothingAndDoNotReload) {
    KxLocalize::setRegion(kRegionEnglish);
    // The changed file makes a reload visible: as long as "OK" comes back, the table in memory is
    // still the first one.
    dir.write("stringEn.plist", table("<key>ok</key><string>changed</string>"));
    KxLocalize::setRegion(-1);
    EXPECT_EQ(KxLocalize::getRegion(), kRegionEnglish);
    EXPECT_EQ(KxLocalize::locString("ok"), "OK");
    KxLocalize::setRegion(kRegionEnglish);
    EXPECT_EQ(KxLocalize::locString("ok"), "OK");
    // A real switch loads the file again.
    KxLocalize::setRegion(kRegionChinese);
    KxLocalize::setRegion(kRegionEnglish);
    EXPECT_EQ(KxLocalize::locString("ok"), "changed");
}

TEST_F(KxLocalizeTest, AMissingOrBrokenTableLoadsEmpty) {
    engine::FileUtils::removeFile(dir.file("stringAr.plist"));
    KxLocalize::setRegion(kRegionArabic);
    // The region changes even when its table cannot be loaded.
    EXPECT_EQ(KxLocalize::getRegion(), kRegionArabic);
    EXPECT_EQ(KxLocalize::locString("ok"), "");
    // A good table is not needed in between; the cut-off file must give an empty table, not an
    // error.
    dir.write("stringCn.plist", "<plist><dict><key>ok");
    KxLocalize::setRegion(kRegionChinese);
    EXPECT_EQ(KxLocalize::locString("ok"), "");
}

TEST_F(KxLocalizeTest, TablesAreFoundThroughTheSearchFolders) {
    engine::FileUtils::createDirectories(dir.file("clearPicEn"));
    // With the copy in the root folder gone, only the search folder can supply the table.
    engine::FileUtils::removeFile(dir.file("stringEn.plist"));
    dir.write("clearPicEn/stringEn.plist", table("<key>ok</key><string>found</string>"));
    engine::FileUtils::instance().addSearchPath("clearPicEn");
    KxLocalize::setRegion(kRegionEnglish);
    EXPECT_EQ(KxLocalize::locString("ok"), "found");
}

}  // namespace
