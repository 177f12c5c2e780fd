/*
 * Checks the headless phone process as a whole: its heap limit, the files it leaves behind and its
 * end when the game library cannot be loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 60000;

// mkdtemp writes the final name into pattern, hence the local array. Declared before the phone in
// each test, so the folder is removed after the process is gone.
struct TempFolder {
    TempFolder() {
        char pattern[] = "/tmp/td-phone-test-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

TEST(HeadlessPhoneTest, TheJvmHeapIsBoundedAndARunLeavesNoWritableFolder) {
    TempFolder tmp;
    PhoneProcess phone({TD_HEADLESS_PHONE, "--frames", "40"}, {"TMPDIR=" + tmp.path.string()});
    ASSERT_TRUE(phone.started());
    ASSERT_EQ(phone.finish(kWaitMs), 0) << phone.output();
    std::smatch m;
    const std::string out = phone.output();
    ASSERT_TRUE(std::regex_search(out, m, std::regex("JVM heap at most ([0-9]+) MB"))) << out;
    EXPECT_LE(std::stol(m[1].str()), 64);
    // TMPDIR points here, so leftovers show up. The iterator is dereferenced only when the check
    // fails, when there is an entry to name.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path)) << "left behind: " << std::filesystem::directory_iterator(tmp.path)->path();
}

TEST(HeadlessPhoneTest, AGameLibraryThatDoesNotLoadEndsTheRunAtOnce) {
    TempFolder tmp;
    const std::string missing = (tmp.path / "libmissing.so").string();
    PhoneProcess phone({TD_HEADLESS_PHONE, "--login", "--data-dir", (tmp.path / "data").string()},
                       {"TD_GAME_LIBRARY=" + missing});
    ASSERT_TRUE(phone.started());
    EXPECT_NE(phone.finish(kWaitMs), 0);
    EXPECT_NE(phone.output().find("did not load: load " + missing), std::string::npos) << phone.output();
    // Shows the run stopped before the version check.
    EXPECT_EQ(phone.output().find("version check"), std::string::npos) << phone.output();
}

}  // namespace
}  // namespace hosttest
