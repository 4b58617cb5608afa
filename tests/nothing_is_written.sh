#!/usr/bin/env bash
# Proves that the program writes nothing: runs the real program through a user's session
# (no_write_scenario: start, load, pick another year, calculate, EXIT) under strace -f, and fails
# if any process or thread of it creates, truncates, renames, removes or links a file, makes or
# removes a folder, changes a file's mode, owner, times or attributes, or opens a file for writing,
# anywhere, whether the call succeeds or not. Then the data tree must be as it was: the same
# entries, bytes, sizes, modes and modification times.
#
# The system libraries keep caches and runtime files of their own (fontconfig's cache, Qt's
# runtime folder); HOME, XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR point
# into a folder of this test, and only calls on paths inside that folder are allowed. There is no
# session bus: Qt would ask it for the accessibility bus, and without an address D-Bus may start a
# bus daemon of its own, whose files are none of the program's and which strace would wait for.
#
# Usage: nothing_is_written.sh SCENARIO MAKE_DEMO_DATA
set -euo pipefail

scenario=$1
make_demo_data=$2

source "$(dirname "$0")/support/test_prologue.sh"
tree=$scratch/data     # the working folder of the program
system=$scratch/system  # where the system libraries may keep their files
mkdir -p "$system"/home "$system"/cache "$system"/config "$system"/share "$system"/runtime
chmod 700 "$system"/runtime
"$make_demo_data" --out "$tree" --years 2 >/dev/null
# Entries that the program meets and must leave alone: in the year before, a folder and a link to
# a folder under the month file names of November and December, and a file of other data.
last=$(($(date +%Y) - 1))
rm "$tree/Data$last/RYX${last:2}11m.dat" "$tree/Data$last/RYX${last:2}12m.dat"
mkdir "$tree/Data$last/RYX${last:2}11m.dat"
ln -s "RYX${last:2}11m.dat" "$tree/Data$last/RYX${last:2}12m.dat"
printf 'notes\r\n' >"$tree/Data$last/notes.txt"

# Every entry with kind, size, mode, modification time to the nanosecond and link target, then a
# digest of every file's bytes.
snapshot() {
    (cd "$tree" && find . -printf '%y %p %s %m %T@ %l\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
before=$(snapshot)

# The calls that change the file system, besides opening for writing.
changing=rename,renameat,renameat2,unlink,unlinkat,rmdir,mkdir,mkdirat,link,linkat,symlink,symlinkat
changing+=,truncate,ftruncate,fallocate,creat,mknod,mknodat,chmod,fchmod,fchmodat,chown,fchown,lchown
changing+=,fchownat,utime,utimes,futimesat,utimensat,setxattr,lsetxattr,fsetxattr,removexattr
changing+=,lremovexattr,fremovexattr,memfd_create,bind
trace=$scratch/trace
set +e
(cd "$tree" && env -i PATH="$PATH" HOME="$system/home" XDG_CACHE_HOME="$system/cache" \
    XDG_CONFIG_HOME="$system/config" XDG_DATA_HOME="$system/share" \
    XDG_RUNTIME_DIR="$system/runtime" LC_ALL=da_DK.UTF-8 QT_QPA_PLATFORM=offscreen \
    DBUS_SESSION_BUS_ADDRESS=disabled: \
    ASAN_OPTIONS=detect_leaks=0 \
    strace -f -qq -y -s 4096 -o "$trace" -e trace=open,openat,openat2,"$changing" "$scenario")
status=$?
set -e
[ $status -eq 0 ] || fail "the scenario ended with $status"

# A call is allowed only on a path inside $system: its first quoted path, or for a call on a file
# descriptor (-y shows it as N</path>) the descriptor's path.
violations=$(
    grep -E '^[0-9]+ +(open|openat|openat2)\(' "$trace" |
        grep -E '(^|[^A-Z_])(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_TMPFILE|O_APPEND)([^A-Z_]|$)' || true
    grep -E "^[0-9]+ +(${changing//,/|})\(" "$trace" || true
)
unexplained=""
while IFS= read -r call; do
    [ -n "$call" ] || continue
    path=$(printf '%s\n' "$call" | grep -oE '"[^"]*"' | head -n 1 | tr -d '"' || true)
    [ -n "$path" ] || path=$(printf '%s\n' "$call" | grep -oE '<[^>]*>' | head -n 1 | tr -d '<>' || true)
    case "$path" in
        "$system"/*) ;;
        *) unexplained+="$call"$'\n' ;;
    esac
done <<<"$violations"

after=$(snapshot)
failed=0
if [ -n "$unexplained" ]; then
    echo "FAIL: calls that write, outside the folder of the system libraries:"
    printf '%s' "$unexplained"
    failed=1
fi
if [ "$before" != "$after" ]; then
    echo "FAIL: the data tree changed:"
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") || true
    failed=1
fi
allowed=$(printf '%s\n' "$violations" | grep -c . || true)
echo "$(grep -c . "$trace") file system calls traced; $allowed in $system (system libraries)"
if [ $failed -eq 0 ]; then
    printf '%s\n' "$violations" | grep . | sed 's/^/allowed: /' || true
    echo "PASS: nothing written"
fi
exit $failed
