#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Jestro; with the argument
# "bench", also what the benchmarks need (bench/run passes it).
# A warm run (everything present) only asks dpkg and returns at once.
set -euo pipefail

# The one list. Add new needs to the group they belong to.
packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  # toolkit and fonts; the X connection of the screen cover; Wayland at run time;
  # the display's first answer, asked before the toolkit starts
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev libfreetype-dev libxcb1-dev qt6-wayland
  libwayland-dev fonts-liberation fonts-wine
  # unit and contract tests
  libgtest-dev libgmock-dev
  # GoogleTest's sources, built with MinGW-w64 for the contract suite under Wine
  googletest
  # end-to-end tests: X server, window manager, compositors, input and screenshots
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick openbox xcompmgr picom
  # the window managers people run, each on its own session bus; wmctrl acts as a pager
  xfwm4 kwin-x11 metacity icewm dbus-daemon wmctrl
  # the screen cover on Wayland compositors, nested in the X server; Plasma's shell and
  # the activity manager it needs
  weston mutter kwin-wayland dbus xwayland plasma-workspace kactivitymanagerd
  libx11-dev python3 python3-xlib python3-pil python3-pefile
  # harmlessness audit
  strace
  # packages and desktop integration checks
  dpkg-dev file zlib1g-dev desktop-file-utils appstream lintian man-db
  # the Windows program, built with MinGW-w64 and tested under Wine
  g++-mingw-w64-x86-64 wine wine64
)
# benchmarks only: XTest clicks and another toolkit to compare with
bench_packages=(libxtst-dev libfltk1.3-dev)
[[ ${1:-} == bench ]] && packages+=("${bench_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [[ $status == ii* ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "deps.sh: installing ${missing[*]}"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)
[[ $(id -u) -eq 0 ]] || apt=(sudo "${apt[@]}")
"${apt[@]}" update </dev/null
"${apt[@]}" install "${missing[@]}" </dev/null
