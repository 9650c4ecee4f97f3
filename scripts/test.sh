#!/usr/bin/env bash
# Brings the three builds up to date and runs every test in each: GoogleTest binaries, the
# embedded-JVM scenarios and the JUnit suites.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
  export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi

jobs=$(nproc)
status=0
for dir in build build-asan build-clang; do
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "$dir is not configured: run scripts/setup.sh first" >&2
    exit 2
  fi
  cmake --build "$dir"
  echo "== tests in $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=1
done
exit $status
