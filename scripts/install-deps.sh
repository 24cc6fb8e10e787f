#!/usr/bin/env bash
# Installs every Debian package Hexlor needs to build, test, package and run, and the
# packages named as arguments (scripts/windows-tests.sh names the tools of the Windows build).
# Idempotent: the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  zlib1g-dev qt6-base-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
  git
  dpkg-dev file desktop-file-utils appstream shared-mime-info libglib2.0-bin
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
