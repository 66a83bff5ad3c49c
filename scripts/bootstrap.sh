#!/usr/bin/env bash
# Installs the Debian packages Mivo needs to build, test and run. Installs only what is
# missing, refreshes the package lists once when something is missing, and says what it does.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libcairo2-dev libpango1.0-dev librsvg2-dev libspng-dev libdeflate-dev
  libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libcli11-dev libfmt-dev
  libmicrohttpd-dev
  libgtest-dev libgmock-dev libbenchmark-dev wrk
  fonts-dosis fonts-noto-cjk fonts-noto-core
  xvfb xauth
  librsvg2-bin groff-base desktop-file-utils appstream shared-mime-info file
  python3 clang-format clang-tidy
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "bootstrap: apt-get is not available; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "bootstrap: not root and no sudo; install these packages by hand: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq; then
  echo "bootstrap: apt-get update failed; check the network or the package sources" >&2
  exit 1
fi
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "bootstrap: could not install ${missing[*]}" >&2
  exit 1
fi
echo "bootstrap: done"
