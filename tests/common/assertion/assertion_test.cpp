// Every window test program shares one entry point; a toolkit assertion in
// any of them must fail the test that raised it and end the program, not wait
// in the toolkit's dialog until ctest gives up.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(ToolkitAssertion, FailsTheTestAndEndsTheProgram)
{
    // timeout(1) stands in for a user who never closes the assertion dialog.
    // The probe ends without its exit handlers: it keeps to this program's
    // home instead of making one of its own that nobody would remove.
    const std::string command =
        std::string("CALVEXA_TEST_HOME=\"$HOME\" timeout 120 '") + CALVEXA_ASSERTION_PROBE + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    SCOPED_TRACE(output);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(WEXITSTATUS(status), 124) << "the probe waited until it was killed";
    EXPECT_NE(output.find("toolkit assertion"), std::string::npos);
    EXPECT_NE(output.find("assertion of the probe"), std::string::npos);
    EXPECT_NE(output.find("AssertionProbe.FailsAToolkitAssertion"), std::string::npos);
    EXPECT_EQ(output.find("probe: went on after the assertion"), std::string::npos);
    EXPECT_EQ(output.find("probe: the next test ran"), std::string::npos);
}

}  // namespace
