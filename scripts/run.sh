#!/usr/bin/env bash
# Installs what is missing, builds Vistrel and starts it with four simulated
# cameras in a working folder of its own (default ~/vistrel-run, or VISTREL_RUN_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

no_display() {
    echo "run.sh: Vistrel needs an X11 display, and $1." >&2
    echo "run.sh: start it from a desktop session, or on a virtual display:" >&2
    echo "    xvfb-run -a -s '-screen 0 1920x1080x24' $0" >&2
    exit 1
}
# Installed first, so that xvfb-run, which the advice below names, is there.
"$root/scripts/install-deps.sh"
[ -n "${DISPLAY:-}" ] || no_display "DISPLAY is not set"
xdpyinfo > /dev/null 2>&1 || no_display "the display '$DISPLAY' does not answer"
"$root/scripts/build.sh" "$root/build"

run_dir="${VISTREL_RUN_DIR:-$HOME/vistrel-run}"
mkdir -p "$run_dir/lang"
cp "$root/build/resources/orvalo_zh_CN.qm" "$run_dir/lang/"
# A first run starts with the four pictures side by side, the corners of the
# simulated cameras to load, a file of measurement marks to try and the demo
# images; files already there are kept.
for sample in setting.ini mark0.txt measurement-marks.txt; do
    [ -f "$run_dir/$sample" ] || cp "$root/resources/samples/$sample" "$run_dir/$sample"
done
for image in "$root"/build/demo/*.jpg; do
    [ -f "$run_dir/$(basename "$image")" ] || cp "$image" "$run_dir/"
done

cd "$run_dir"
export KORVID2_SIMULATED="${KORVID2_SIMULATED:-4}"
# Serial numbers written into this file unplug those simulated cameras until they are removed again.
export KORVID2_SIMULATED_UNPLUGGED="${KORVID2_SIMULATED_UNPLUGGED:-$run_dir/unplugged}"
# The simulated cameras look at the grid the way the configured layout stitches it.
if [ -z "${KORVID2_SIMULATED_LAYOUT:-}" ] && grep -qE '^Mode=0[[:space:]]*$' setting.ini; then
    export KORVID2_SIMULATED_LAYOUT=grid
fi
echo "run.sh: Vistrel works in $run_dir (settings, calibration, marks, demo images; snapshots unless set elsewhere)"
exec "$root/build/app/vistrel" --workdir "$run_dir"
