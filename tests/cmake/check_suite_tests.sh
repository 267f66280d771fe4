#!/usr/bin/env bash
# Lists a program's gtest suites as CTest tests (SuiteTests.cmake) in a folder of
# its own, runs them with CTest and checks how each is reported: every suite is
# one test, and a suite with a failing test fails whatever else its tests did.
# Usage: check_suite_tests.sh PROGRAM (SuiteOutcomes.cpp)
set -euo pipefail
program=$(realpath "${1:?usage: check_suite_tests.sh PROGRAM}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cat > "$work/CTestTestfile.cmake" <<CTEST
set(target suite_outcomes)
set(program [==[$program]==])
set(tests_file [==[$work/suites.cmake]==])
set(working_dir [==[$work]==])
set(properties TIMEOUT 60)
include([==[$here/SuiteTests.cmake]==])
CTEST
(cd "$work" && ctest --no-tests=error > "$work/out.txt" 2>&1) || true
cat "$work/out.txt"

# want SUITE OUTCOME: CTest's line for SUITE says OUTCOME (Passed, Failed, Skipped).
want() {
  local line
  line=$(grep -E "Test +#[0-9]+: $1 " "$work/out.txt") || { fail "no test $1"; return; }
  case $2 in
    Passed) [[ $line == *" Passed "* ]] ;;
    *) [[ $line == *"***$2 "* ]] ;;
  esac || fail "$1 is not reported $2: $line"
}
want ReportedPassed Passed
want ReportedPassedWithASkip Passed
want Values/ReportedPassedParameterised Passed
want ReportedSkipped Skipped
want ReportedSkippedWithADisabledTest Skipped
want ReportedFailedAfterASkip Failed
want ReportedFailedBeforeASkip Failed
want ReportedFailedAmongPasses Failed
want Long/ReportedFailedTyped/0 Failed
grep -q NotListed "$work/out.txt" && fail "a suite of disabled tests is a CTest test"
total=$(grep -cE 'Test +#[0-9]+: ' "$work/out.txt")
[ "$total" -eq 9 ] || fail "$total tests where the program has 9 suites that run"
exit $status
