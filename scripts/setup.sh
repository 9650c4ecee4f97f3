#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures and builds the three builds:
# build/ (gcc, plain), build-asan/ (gcc, AddressSanitizer and UndefinedBehaviorSanitizer) and
# build-clang/ (clang, plain).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang openjdk-17-jdk-headless libgtest-dev libgmock-dev junit5 binutils nlohmann-json3-dev libzxing-dev libzint-dev libbenchmark-dev libpng-dev libjpeg62-turbo-dev libtiff-dev zlib1g-dev libstb-dev libopencv-imgproc-dev libre2-dev libmupdf-dev libmujs-dev libgumbo-dev libjbig2dec0-dev libopenjp2-7-dev libfreetype-dev pkgconf)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# Keep the build on JDK 17 even where another JDK is the default.
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
  export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMBRIX_SANITIZE=ON
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build
cmake --build build-asan
cmake --build build-clang
