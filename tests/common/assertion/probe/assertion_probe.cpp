// A window test program whose first test fails a toolkit assertion; the
// assertion check runs it and reads what it printed.
#include <gtest/gtest.h>
#include <wx/debug.h>

#include <cstdio>

TEST(AssertionProbe, FailsAToolkitAssertion)
{
    wxFAIL_MSG("assertion of the probe");
    std::puts("probe: went on after the assertion");
}

TEST(AssertionProbe, RunsAfterTheAssertion)
{
    std::puts("probe: the next test ran");
}
