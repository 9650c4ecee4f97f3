#!/usr/bin/env bash
# Configures and builds the Release build in build-release/, then runs every benchmark, one
# process per measure, and prints each figure beside its floor with the ratio and the goal.
# Extra arguments name the measures to run (getter lent items guard copy handover capture held threads
# callbacks reading documents).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
  export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
java="${JAVA_HOME:+$JAVA_HOME/bin/}java"
build="$(pwd)/build-release"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRIX_BUILD_TESTS=OFF -DZEMBRIX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j4 >/dev/null

classpath="$build/java/zembrix.jar:$build/java/zembrix-bench.jar"
# run_java CLASS ARGS...: one measure's own JVM.
run_java() {
  local class="$1"
  shift
  "$java" -Xms2g -Xmx6g \
    -Dcom.zembrix.jni.library="$build/lib/libZembrixBarcodeReaderJni.so" \
    -Dzembrix.bench.floors.library="$build/lib/libZembrixBenchFloors.so" \
    -cp "$classpath" "com.zembrix.bench.$class" "$@"
}

measures=("$@")
[ ${#measures[@]} -gt 0 ] || measures=(getter lent items guard copy handover capture held threads callbacks reading documents)

echo "| measure | bridge | floor | ratio | goal | |"
echo "|---|---|---|---|---|---|"
for measure in "${measures[@]}"; do
  case "$measure" in
    copy)
      for bytes in 65536 1048576 16777216 67108864; do run_java Bench copy "$bytes"; done ;;
    callbacks)
      run_java CallbackBench ;;
    handover)
      "$build/bin/zembrix-bench-handover" "$build/java/zembrix.jar" ;;
    reading)
      "$build/bin/zembrix-bench-reading" ;;
    *)
      run_java Bench "$measure" ;;
  esac
done
