#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Jestro.
# A warm run (everything present) only asks dpkg and returns at once.
set -euo pipefail

# The one list. Add new needs to the group they belong to.
packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  # toolkit and fonts; the X connection of the screen cover; Wayland at run time
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation libxcb1-dev qt6-wayland
  # unit and contract tests
  libgtest-dev libgmock-dev
  # end-to-end tests: X server, window manager, compositors, input and screenshots
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick openbox xcompmgr picom
  # the screen cover on a Wayland compositor, nested in the X server
  weston
  libx11-dev libxtst-dev python3 python3-xlib python3-pil python3-pefile
  # harmlessness audit
  strace
  # packages and desktop integration checks
  dpkg-dev file zlib1g-dev desktop-file-utils appstream lintian man-db
  # the Windows program, built with MinGW-w64 and tested under Wine
  g++-mingw-w64-x86-64 wine wine64 fonts-wine
)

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
