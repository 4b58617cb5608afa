# The common start of the shell tests; sourced, not run, after `set -euo pipefail`:
#   $scratch      a fresh folder of the test's own, removed with all in it when the test ends
#   fail MESSAGE  says what failed and ends the test with exit code 1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/strivan-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
