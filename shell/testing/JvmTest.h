#pragma once
// Base fixture of the JVM tests: a fresh shell script before each test, and
// after it no pending Java exception and nothing printed by the JVM's JNI
// checks (leaked local references, calls with an exception pending).
#include <gtest/gtest.h>

#include "shell/testing/ShellScript.h"
#include "shell/testing/TestJvm.h"

namespace shell::testing {

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = testEnv();
        ASSERT_NE(env_, nullptr);
        ShellScript::reset();
        clearJvmMessages();
    }
    void TearDown() override {
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(jvmMessages(), "");
    }

    JNIEnv* env_ = nullptr;
};

}  // namespace shell::testing
