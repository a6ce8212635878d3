#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Vistrel need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git ccache
    qtbase5-dev qttools5-dev qttools5-dev-tools libqt5serialport5-dev libqt5x11extras5-dev
    libqt5svg5-dev qt5-image-formats-plugins
    libopencv-dev libopencv-contrib-dev
    # snapshots are encoded by bands straight through these
    libjpeg62-turbo-dev libpng-dev
    libaravis-dev libusb-1.0-0-dev aravis-tools
    libxcb1-dev
    libbenchmark-dev
    # the live benchmark measures the GStreamer pipeline a user would build instead
    gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-x
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils socat iproute2
    fonts-wqy-zenhei qttranslations5-l10n
    # building and checking the Debian package, and starting it as a user does
    dpkg-dev lintian desktop-file-utils appstream openbox wmctrl imagemagick
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

for_administrator() {
    echo "install-deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "install-deps.sh: $1 As root, run" >&2
    echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "install-deps.sh: (or ask the machine's administrator to), then run this again." >&2
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null 2>&1; then
        for_administrator "neither root nor sudo is available here."
        exit 1
    fi
    # A password prompt alone does not say what it is for, and a user whom
    # sudo refuses would learn nothing: the packages and the command come first.
    if ! sudo -n true 2> /dev/null; then
        if [ ! -t 0 ]; then
            for_administrator "sudo needs a password, and there is no terminal to ask for it."
            exit 1
        fi
        echo "install-deps.sh: installing through sudo: ${missing[*]}" >&2
        echo "install-deps.sh: if sudo refuses you, run as root: apt-get install --no-install-recommends ${missing[*]}" >&2
        if ! sudo -v; then
            for_administrator "sudo does not let you install packages."
            exit 1
        fi
    fi
    sudo="sudo"
fi
# Through env, so that sudo does not drop it.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
