#!/usr/bin/env bash
# Reads the barcodes in image files (PNG, JPEG, BMP, TIFF, GIF or PDF; every page) and prints, per
# file and page, each barcode's format, text and location. With no file it reads the sample image
# that the build makes. Needs build/ from scripts/setup.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
  export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
java="${JAVA_HOME:+$JAVA_HOME/bin/}java"

for needed in "$build/java/zembrix.jar" "$build/java/zembrix-examples.jar" "$build/lib/libZembrixBarcodeReaderJni.so"; do
  if [ ! -f "$needed" ]; then
    echo "$needed is missing: run scripts/setup.sh first" >&2
    exit 2
  fi
done

if [ $# -eq 0 ]; then
  set -- "$build/examples/sample.png"
fi
exec "$java" -Dcom.zembrix.jni.library="$build/lib/libZembrixBarcodeReaderJni.so" \
  -cp "$build/java/zembrix.jar:$build/java/zembrix-examples.jar" \
  com.zembrix.examples.ReadBarcodes "$@"
