#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Railshot need.
# Idempotent: does nothing (and asks no server) when everything is already there. Further
# package names on the command line are installed too (scripts/fuzz.sh adds clang's).
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsndfile1-dev libimgui-dev
  libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
