// The headless phone's plain start through the welcome scene, with each answer
// of the version check and each box button. The shell runs in a JVM: plain build only.
#include <gtest/gtest.h>

#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

constexpr int kWaitMs = 60000;

// Moves on by one character after each hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each row gives the version answer, the box button to press, the texts that must and must not
// appear in the output, and the least number of version checks.
TEST(HeadlessScreensTest, EachVersionAnswerShowsItsRoad) {
    struct Case {
        const char* result;
        const char* press;
        std::vector<std::string> seen;
        std::vector<std::string> unseen;
        int versionChecks;  // at least
    };
    const std::string update = "message box \"\" with [confirm ts_qd_en.png] [cancel ts_qx_en.png]";
    // Some texts are chosen for what they rule out. The newline after [confirm ts_qd_en.png] in
    // the row for 2 excludes a second button on that line. "frame 90:" must be missing when
    // confirm ends the application, because the process stops before its last frame. Confirming
    // the box of answer 7 has to lead to another check, hence the 2.
    const Case cases[] = {
        {"0", "none", {"scene WelcomeScene", "scene MobileLoginScene", "gaScreen(\"登录界面\")"}, {"message box"}, 1},
        {"1",
         "confirm",
         {update, "newVersion(\"\")", "the application asks to end the process (status 0)",
          "the application ended the process; the shell's threads stopped"},
         {"scene MobileLoginScene", "frame 90:"},
         1},
        {"1", "cancel", {update, "press cancel", "scene MobileLoginScene"}, {"newVersion"}, 1},
        {"2", "none", {"message box \"\" with [confirm ts_qd_en.png]\n"}, {"[cancel", "press"}, 1},
        {"7",
         "confirm",
         {"message box \"\" with [confirm ts_cs_en.png]\n", "press confirm"},
         {"scene MobileLoginScene"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " " + c.press);
        PhoneProcess phone({TD_HEADLESS_PHONE, "--frames", "90", "--pause-at", "0", "--version-result", c.result,
                            "--press-box", c.press},
                           {"TD_LANGUAGE=en"});
        // Holds for each row, including the one where the application itself asks to end.
        ASSERT_EQ(phone.finish(kWaitMs), 0) << phone.output();
        const std::string& out = phone.output();
        for (const std::string& s : c.seen) EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
        for (const std::string& s : c.unseen) EXPECT_EQ(out.find(s), std::string::npos) << s << "\n" << out;
        // A lower bound, so further checks within the 90 frames do not fail the test.
        EXPECT_GE(count(out, "checkVersionWithHostName("), c.versionChecks) << out;
    }
}

}  // namespace
}  // namespace hosttest
