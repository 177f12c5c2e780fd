#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fileutils-XXXXXX";
        root_ = mkdtemp(tmpl);
        root_ += "/";
        auto& f = engine::FileUtils::instance();
        saved_ = f.searchPaths();
        savedRoot_ = f.resourceRoot();
        f.setResourceRoot(root_);
    }
    void TearDown() override {
        auto& f = engine::FileUtils::instance();
        f.setSearchPaths(saved_);
        f.setResourceRoot(savedRoot_);
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    void put(const std::string& rel, const std::string& bytes) {
        auto slash = rel.find_last_of('/');
        if (slash != std::string::npos) engine::FileUtils::createDirectories(root_ + rel.substr(0, slash));
        ASSERT_TRUE(engine::FileUtils::writeFileAtomic(root_ + rel, bytes));
    }
    std::string root_, savedRoot_;
    std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, SearchFoldersAreTriedInOrder) {
    put("clearPic/a.png", "pic");
    put("clearPicEn/a.png", "en");
    put("clearPicEn/b.png", "b");
    auto& f = engine::FileUtils::instance();
    f.setSearchPaths({"clearPic", "clearPicEn"});
    EXPECT_EQ(f.fullPathForFilename("a.png"), root_ + "clearPic/a.png");
    EXPECT_EQ(f.fullPathForFilename("b.png"), root_ + "clearPicEn/b.png");
    EXPECT_EQ(f.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(f.fullPathForFilename(root_ + "clearPicEn/b.png"), root_ + "clearPicEn/b.png");
    EXPECT_EQ(*f.getFileData(f.fullPathForFilename("a.png")), "pic");
    EXPECT_FALSE(f.getFileData(root_ + "nope").has_value());
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeAndKeepsBinaryBytes) {
    std::string bytes("a\0b\xff", 4);
    put("x.bin", "old");
    put("x.bin", bytes);
    EXPECT_EQ(*engine::FileUtils::instance().getFileData(root_ + "x.bin"), bytes);
    struct stat st {};
    ASSERT_EQ(stat((root_ + "x.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileUtilsTest, StaleTemporaryOfAKilledWriterDoesNotPileUp) {
    put("h.plist.tmp", "half a fi");
    put("h.plist", "whole");
    auto& f = engine::FileUtils::instance();
    EXPECT_EQ(*f.getFileData(root_ + "h.plist"), "whole");
    EXPECT_FALSE(f.isFileExist(root_ + "h.plist.tmp"));
}

TEST_F(FileUtilsTest, AtomicWriteIntoMissingFolderFailsAndLeavesNothing) {
    EXPECT_FALSE(engine::FileUtils::writeFileAtomic(root_ + "no/such/x", "data"));
    EXPECT_FALSE(engine::FileUtils::instance().isDirectoryExist(root_ + "no"));
}

TEST_F(FileUtilsTest, CreatedFoldersAreOwnerOnly) {
    ASSERT_TRUE(engine::FileUtils::createDirectories(root_ + "a/b/c"));
    struct stat st {};
    ASSERT_EQ(stat((root_ + "a/b/c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
