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
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev libxcb1-dev qt6-wayland
  libwayland-dev
  # the classic renderer's built-in fonts, rasterised from these when it is built, and
  # the PNG files of tools/shots
  libfreetype-dev fonts-liberation fonts-wine zlib1g-dev
  # our own X11 backend: xcb with RandR and XKB, keys through xkbcommon; XTest for its
  # contract driver
  libxcb-randr0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-xtest0-dev
  # our own Wayland backend: the protocols' descriptions and their code generator
  wayland-protocols libwayland-bin
  # unit and contract tests
  libgtest-dev libgmock-dev
  # GoogleTest's sources, built with MinGW-w64 for the contract suite under Wine
  googletest
  # end-to-end tests: X server, window manager, compositors, input and screenshots
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick openbox xcompmgr picom
  # the window managers people run, each on its own session bus; wmctrl acts as a pager
  xfwm4 kwin-x11 metacity icewm dbus-daemon wmctrl
  # the screen cover on Wayland compositors, nested in the X server; GNOME's and Plasma's
  # shells, and the activity manager Plasma's needs; sway, a tiling one
  weston mutter kwin-wayland dbus xwayland gnome-shell plasma-workspace kactivitymanagerd sway
  libx11-dev python3 python3-xlib python3-pil python3-pefile
  # harmlessness audit
  strace
  # packages and desktop integration checks
  dpkg-dev file desktop-file-utils appstream lintian man-db
  # the Windows program, built with MinGW-w64 and tested under Wine
  g++-mingw-w64-x86-64 wine wine64
)
# benchmarks only: XTest clicks and another toolkit to compare with
bench_packages=(libxtst-dev libfltk1.3-dev)
[[ ${1:-} == bench ]] && packages+=("${bench_packages[@]}")
# Of the list, those installed without what they recommend: the tests need none of it, and
# gnome-shell's would bring a display manager and a web server.
bare_packages=(gnome-shell)

missing=() missing_bare=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [[ $status == ii* ]] && continue
  if [[ " ${bare_packages[*]} " == *" $package "* ]]; then
    missing_bare+=("$package")
  else
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 && ${#missing_bare[@]} -eq 0 ]] && exit 0

echo "deps.sh: installing" "${missing[@]}" "${missing_bare[@]}"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)
[[ $(id -u) -eq 0 ]] || apt=(sudo "${apt[@]}")
"${apt[@]}" update </dev/null
[[ ${#missing[@]} -eq 0 ]] || "${apt[@]}" install "${missing[@]}" </dev/null
[[ ${#missing_bare[@]} -eq 0 ]] || "${apt[@]}" install --no-install-recommends "${missing_bare[@]}" </dev/null
