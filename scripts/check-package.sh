#!/usr/bin/env bash
# Checks a built package as a user's machine meets it: lintian, the desktop
# entry and the AppStream metadata; then the package unpacked into a scratch
# root and its program started from there, with a home of its own: the
# version, a refused option, the Chinese help, and a short start with four
# simulated cameras under Xvfb, closed through the window's close request.
# SCREENSHOT=FILE keeps a picture of that start.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 1 ]; then
    echo "usage: $0 vistrel_VERSION_ARCH.deb" >&2
    exit 2
fi
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
"$root/scripts/install-deps.sh"

fail() { echo "check-package: $*" >&2; exit 1; }

# Warnings are shown; only errors fail.
lintian --fail-on error "$deb"
if dpkg-deb -c "$deb" | grep -E '/(test|bench|fuzz)_[^/]*$'; then
    fail "tests, benchmarks or fuzz targets are in the package"
fi

grep -q ' ./usr/lib/udev/rules.d/70-vistrel-usb3vision.rules$' <<< "$(dpkg-deb -c "$deb")" ||
    fail "the udev rule for USB3 Vision cameras is not in the package"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml

vistrel="$scratch/root/usr/bin/vistrel"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data"
unset DISPLAY KORVID2_SIMULATED
mkdir -p "$HOME"
cd "$HOME"

version="$("$vistrel" --version)"
[ "$version" = "Vistrel $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
status=0
"$vistrel" --no-such-option 2> refused.txt || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, not 2"
grep -q "no-such-option" refused.txt || fail "the refusal does not name the option: $(cat refused.txt)"
# The installed translation is found from the unpacked program's own place.
help="$("$vistrel" --lang zh --help)"
[[ "$help" == *"显示本帮助并退出"* ]] || fail "the help is not in Chinese: $help"

status=0
xvfb-run -a -s "-screen 0 1280x800x24" \
    env QT_XCB_GL_INTEGRATION=none bash "$root/scripts/start-and-close.sh" "$vistrel" --simulated 4 || status=$?
[ "$status" -eq 0 ] || fail "the short start ended with $status"
# The program rewrites its settings; the mark file stays as it was given.
cmp "$XDG_DATA_HOME/vistrel/mark0.txt" "$scratch/root/usr/share/vistrel/samples/mark0.txt" ||
    fail "the per-user folder was not given the sample mark file"
grep -q '^X3=7680' "$XDG_DATA_HOME/vistrel/setting.ini" ||
    fail "the per-user folder was not given the sample settings"
echo "check-package: $(basename "$deb") passed"
