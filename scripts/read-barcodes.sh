#!/usr/bin/env bash
# Reads the barcodes in image files and folders with the example program, against an optimized
# build of the bridge (build-release/, configured and brought up to date here, as bench.sh does).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
me="$(basename "$0")"

usage() {
  cat <<USAGE
usage: $me [-h|--help] [--] [FILE_OR_FOLDER...]

Reads the barcodes in image files (PNG, JPEG, BMP, TIFF, GIF or PDF; every page of each) and
prints, per file and page, each barcode's format, text and location (its four corners, in pixels):

  FILE
    page N: K barcodes
      FORMAT "TEXT" at (x1, y1) (x2, y2) (x3, y3) (x4, y4)

A folder stands for the image files directly inside it (by their extension, in any case: .png,
.jpg, .jpeg, .bmp, .tif, .tiff, .gif, .pdf), in name order. Without a file it reads the sample
image that the build makes.

A PDF page is read as an image rendered at 300 dpi from its crop box, turned as its /Rotate says;
the corners are pixels of that image. A page whose shorter side is longer than 2300 pixels (the
ScaleDownThreshold of the default template) is scaled down to it before its barcodes are read;
the corners are still pixels of the page.

Each barcode is one line. Its text (the symbol's bytes where they are UTF-8, NUL included, else
the text decoded from the symbol's character set) is escaped as a JSON string: \\" \\\\ \\n \\r
\\t, and \\uXXXX for the other control characters (U+0000-U+001F, U+007F-U+009F), U+2028, U+2029
and U+FFFD, which stands for bytes that could not be decoded. File names are escaped alike, and
each byte of a name that is not UTF-8 is printed as \\uDCXX, XX being the byte. Output is UTF-8,
each page's printed as soon as that page is read, in page order: interrupted (Ctrl-C), the command
has printed every page it read.

Errors go to standard error. Exit status: 0 every page was read; 1 some file or page could not be
read; 2 usage error; 3 the build could not be made; 4 standard output could not be written (the
command ends at once).
USAGE
}

files=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --) shift; files+=("$@"); break ;;
    -?*) echo "$me: unknown option: $1 (see $me --help)" >&2; exit 2 ;;
    *) files+=("$1") ;;
  esac
  shift
done

if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
  export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
java="${JAVA_HOME:+$JAVA_HOME/bin/}java"

# ZEMBRIX_BUILD_DIR runs against a build made elsewhere (the tests run each of their builds).
build="${ZEMBRIX_BUILD_DIR:-}"
if [ -z "$build" ]; then
  build="$root/build-release"
  log="$(mktemp)"
  trap 'rm -f "$log"' EXIT
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "$me: making the optimized build in $build (once; a minute or two)" >&2
  fi
  # One build at a time, when two commands start at once.
  mkdir -p "$build"
  if ! {
    flock 9
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBRIX_BUILD_TESTS=OFF
    fi
    cmake --build "$build" -j4 --target ZembrixBarcodeReaderJni zembrix-examples zembrix-sample-image
  } 9>"$build/.read-barcodes.lock" >"$log" 2>&1; then
    cat "$log" >&2
    echo "$me: the build in $build failed" >&2
    exit 3
  fi
fi

for needed in "$build/java/zembrix.jar" "$build/java/zembrix-examples.jar" "$build/lib/libZembrixBarcodeReaderJni.so"; do
  if [ ! -f "$needed" ]; then
    echo "$me: $needed is missing" >&2
    exit 3
  fi
done

if [ ${#files[@]} -eq 0 ]; then
  files=("$build/examples/sample.png")
fi
# Java decodes its arguments and encodes paths in the locale's charset: UTF-8 keeps non-ASCII paths
# whole (the program reads the bytes of those that are not UTF-8 itself).
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
exec "$java" -Dcom.zembrix.jni.library="$build/lib/libZembrixBarcodeReaderJni.so" \
  -cp "$build/java/zembrix.jar:$build/java/zembrix-examples.jar" \
  com.zembrix.examples.ReadBarcodes "${files[@]}"
