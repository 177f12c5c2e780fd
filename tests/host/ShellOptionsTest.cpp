// The stand-in shell's answers set from the headless phone's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/PhoneOptions.h"
#include "tests/host/PhoneProcess.h"

namespace hosttest {
namespace {

// Checks the shell options from both ends: whole phone processes show that the --version-result
// value reaches the version check and the exit status, and direct parseOptions() calls show that
// bad values are refused. Each answer gets its own data folder, so no run finds what another one
// stored.
TEST(ShellOptionsTest, TheVersionCheckAnswersWhatTheOptionSays) {
    const auto dir = std::filesystem::temp_directory_path() / ("td-shell-options-" + std::to_string(::getpid()));
    for (const char* answer : {"1", "2", "7"}) {
        SCOPED_TRACE(answer);
        PhoneProcess phone(
            {TD_HEADLESS_PHONE, "--login", "--data-dir", (dir / answer).string(), "--version-result", answer}, {});
        // Anything but 0 stops the plain log-in after the check.
        EXPECT_EQ(phone.finish(60000), 1) << phone.output();
        EXPECT_NE(phone.output().find(std::string("phone: version check answered ") + answer), std::string::npos)
            << phone.output();
    }
    std::filesystem::remove_all(dir);
}

TEST(ShellOptionsTest, OutOfRangeValuesAreRefused) {
    // 99999999999 is beyond a 32-bit int, whose largest value is 2147483647; -2 is a number out of
    // range, and "x" is no number.
    for (std::vector<const char*> args : {std::vector<const char*>{"--version-result", "99999999999"},
                                          {"--recorded-video-seconds", "-2"},
                                          {"--recorded-video-seconds", "x"}}) {
        args.insert(args.begin(), "headless_phone");
        phone::PhoneOptions o;
        std::string error;
        EXPECT_FALSE(phone::parseOptions(static_cast<int>(args.size()), args.data(), o, error)) << args[1];
        // After the insert, args[1] is the option's name, and the message has to say which option
        // was wrong.
        EXPECT_NE(error.find(args[1]), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hosttest
