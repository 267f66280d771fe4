// Suites whose tests pass, fail and skip in each mix, for check_suite_tests.sh:
// each suite's name says how CTest must report it.
#include <gtest/gtest.h>

TEST(ReportedPassed, Passes) { SUCCEED(); }
TEST(ReportedPassed, PassesToo) { SUCCEED(); }

// One skip among passes: the suite ran, its skip is in its output.
TEST(ReportedPassedWithASkip, Skips) { GTEST_SKIP() << "skipped on purpose"; }
TEST(ReportedPassedWithASkip, Passes) { SUCCEED(); }

TEST(ReportedSkipped, Skips) { GTEST_SKIP() << "skipped on purpose"; }
TEST(ReportedSkipped, SkipsToo) { GTEST_SKIP() << "skipped on purpose"; }

TEST(ReportedSkippedWithADisabledTest, Skips) { GTEST_SKIP() << "skipped on purpose"; }
TEST(ReportedSkippedWithADisabledTest, DISABLED_NeverRuns) { FAIL() << "a disabled test ran"; }

// A failure is never taken for a skip, whichever comes first in the summary.
TEST(ReportedFailedAfterASkip, Skips) { GTEST_SKIP() << "skipped on purpose"; }
TEST(ReportedFailedAfterASkip, Fails) { FAIL() << "failed on purpose"; }

TEST(ReportedFailedBeforeASkip, Fails) { FAIL() << "failed on purpose"; }
TEST(ReportedFailedBeforeASkip, Skips) { GTEST_SKIP() << "skipped on purpose"; }

TEST(ReportedFailedAmongPasses, Passes) { SUCCEED(); }
TEST(ReportedFailedAmongPasses, Fails) { FAIL() << "failed on purpose"; }

// A suite of disabled tests only runs as another test's child: no CTest test.
TEST(DISABLED_NotListed, Fails) { FAIL() << "a disabled suite ran"; }

// Parameterised and typed suites are listed under their instantiated names.
class ReportedPassedParameterised : public ::testing::TestWithParam<int> {};
TEST_P(ReportedPassedParameterised, Passes) { EXPECT_GE(GetParam(), 1); }
INSTANTIATE_TEST_SUITE_P(Values, ReportedPassedParameterised, ::testing::Values(1, 2));

template <typename T> class ReportedFailedTyped : public ::testing::Test {};
TYPED_TEST_SUITE_P(ReportedFailedTyped);
TYPED_TEST_P(ReportedFailedTyped, FailsForLong) { EXPECT_NE(sizeof(TypeParam), sizeof(long)) << "failed on purpose"; }
REGISTER_TYPED_TEST_SUITE_P(ReportedFailedTyped, FailsForLong);
INSTANTIATE_TYPED_TEST_SUITE_P(Long, ReportedFailedTyped, long);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
