#!/usr/bin/env bash
# soak.sh MINUTES: runs the real program for MINUTES with four calibrated
# simulated cameras under Xvfb and openbox, triggers a snapshot over a
# pseudo-terminal ("TRIGGER") at a steady rate, samples the program's
# resident memory every 10 s and ends it through the window's close request.
# Prints the memory at start, middle and end, the snapshots requested,
# written and dropped, and the exit code; exits non-zero when the program
# crashed, lost a snapshot or did not close.
#
# SOAK_TRIGGER_MS (default 500) is the time between triggers, SOAK_COLOUR=1
# streams colour frames, BUILD_DIR names the build folder (default build/;
# one configured with the benchmarks, which write the calibration files),
# SOAK_KEEP=1 keeps the working folder with its log.
set -euo pipefail

minutes="${1:-}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
    echo "usage: $0 MINUTES" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
period_ms="${SOAK_TRIGGER_MS:-500}"
colour="${SOAK_COLOUR:-0}"
sample_s=10

"$root/scripts/install-deps.sh"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
if ! build_log="$(cmake --build "$build" -j 8 --target vistrel vistrel-sim-calibration vistrel_translations 2>&1)"; then
    echo "$build_log" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vistrel-soak.XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "${SOAK_KEEP:-0}" = 1 ]; then
        echo "working folder kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cd "$work"
mkdir -p lang shots
cp "$build/resources/orvalo_zh_CN.qm" lang/
export KORVID2_SIMULATED=4
"$build/bench/app/vistrel-sim-calibration" >/dev/null
cat > setting.ini <<EOF
[Camera]
Mode=1

[File]
Lang=1
Trans=1
Color=$colour
Port=$work/tty-vistrel
Path=$work/shots
Type=1
Quality=75

[Pos]
X0=0
Y0=0
X1=2560
Y1=0
X2=5120
Y2=0
X3=7680
Y3=0
EOF

# The display, its window manager and the serial line.
exec 3> display
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >xvfb.log 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s display ] && break
    sleep 0.1
done
[ -s display ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 display)"
openbox >openbox.log 2>&1 &
pids+=($!)
socat pty,raw,echo=0,link="$work/tty-vistrel" pty,raw,echo=0,link="$work/tty-remote" 2>socat.log &
pids+=($!)
for _ in $(seq 100); do
    [ -e "$work/tty-vistrel" ] && [ -e "$work/tty-remote" ] && break
    sleep 0.1
done

QT_QPA_PLATFORM=xcb "$build/app/vistrel" --workdir "$work" >vistrel.log 2>&1 &
program=$!
pids+=("$program")
window=""
for _ in $(seq 300); do
    # wmctrl fails until the window manager lists clients.
    window="$( (wmctrl -lp 2>/dev/null || true) | awk -v pid="$program" '$3 == pid { print $1; exit }')"
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "the program showed no window" >&2
    cat vistrel.log >&2
    exit 1
fi

# Triggers before the first pictures arrive are answered "No image"; wait for them.
sleep 5

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$program/status" 2>/dev/null || true; }

# Snapshots are counted and removed as they land, so a long run does not fill the disk.
written=0
count_written() {
    local files
    mapfile -t files < <(find shots -maxdepth 1 -name '*.jpg' -type f)
    written=$((written + ${#files[@]}))
    [ ${#files[@]} -eq 0 ] || rm -f "${files[@]}"
}

now_us() { echo "${EPOCHREALTIME/./}"; }

exec 4> "$work/tty-remote"
requested=0
samples=()
start=$(now_us)
end=$((start + minutes * 60 * 1000000))
next_trigger=$start
next_sample=$((start + sample_s * 1000000))
while kill -0 "$program" 2>/dev/null; do
    now=$(now_us)
    [ "$now" -ge "$end" ] && break
    if [ "$now" -ge "$next_trigger" ]; then
        printf 'TRIGGER\n' >&4
        requested=$((requested + 1))
        next_trigger=$((next_trigger + period_ms * 1000))
    fi
    if [ "$now" -ge "$next_sample" ]; then
        samples+=("$(rss_kib)")
        count_written
        printf '%6d s  RSS %4d MiB  requested %d, written %d\n' $(((now - start) / 1000000)) \
            $((${samples[-1]:-0} / 1024)) "$requested" "$written"
        next_sample=$((next_sample + sample_s * 1000000))
    fi
    sleep 0.02
done
exec 4>&-

status="not closed"
if kill -0 "$program" 2>/dev/null; then
    # Give the last snapshots time to land, then ask the window to close.
    sleep 3
    wmctrl -i -c "$window"
    for _ in $(seq 600); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
fi
if kill -0 "$program" 2>/dev/null; then
    kill -9 "$program"
    wait "$program" 2>/dev/null || true
else
    set +e
    wait "$program"
    status=$?
    set -e
fi
count_written

dropped=$(grep -c '^Snapshot dropped' vistrel.log || true)
count=${#samples[@]}
peak=0
for sample in "${samples[@]}"; do
    [ "${sample:-0}" -gt "$peak" ] && peak=$sample
done
mib() { echo $((${1:-0} / 1024)); }
echo "RSS at start $(mib "${samples[0]:-}") MiB, middle $(mib "${samples[$((count / 2))]:-}") MiB," \
    "end $(mib "${samples[$((count - 1))]:-}") MiB, peak $(mib "$peak") MiB ($count samples, every $sample_s s)"
echo "snapshots requested $requested, written $written, dropped $dropped"
echo "exit code $status"
if grep -qiE 'stack smashing|segmentation|abort|terminate called' vistrel.log; then
    echo "the program's log reports a crash:" >&2
    grep -iE 'stack smashing|segmentation|abort|terminate called' vistrel.log >&2
fi
[ "$status" = 0 ] && [ "$written" -eq "$requested" ]
