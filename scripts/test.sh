#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test under CTest (offscreen
# windows) and every benchmark once (scripts/bench-smoke.sh, figures not
# judged); then runs the tests again in a build with the address and
# undefined-behaviour sanitizers, where any finding fails the test; then
# replays the fuzz targets' seeds and regression inputs in the clang fuzz
# build (no open-ended fuzzing: that is scripts/fuzz.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"

# Every C++ file keeps the root .clang-format: the tracked ones in a git
# checkout, every one below the root (build folders aside) elsewhere.
list_sources() {
  if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$here" ls-files -z '*.cpp' '*.h' '*.cpp.in'
  else
    find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cpp.in' \) -print0
  fi
}
if ! (cd "$here" && list_sources | xargs -0 -r clang-format --dry-run -Werror); then
  echo "C++ files differ from .clang-format; format them with:" >&2
  echo "  git ls-files '*.cpp' '*.h' '*.cpp.in' | xargs clang-format -i" >&2
  exit 1
fi

"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
build="${BUILD_DIR:-$here/build}"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
"$here/scripts/bench-smoke.sh" "$build"

if [ "${SKIP_SANITIZERS:-}" != "1" ]; then
  san="${build}-sanitize"
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S "$here" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEX_WERROR=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
  cmake --build "$san" -j "$(nproc)"
  # Leak reports are off: the Qt platform plugins keep a few allocations to the end.
  (cd "$san" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$(nproc)" --timeout 900)
fi

if [ "${SKIP_SANITIZERS:-}" = "1" ] || [ "${SKIP_FUZZ:-}" = "1" ]; then
  echo "Fuzz replay skipped (SKIP_SANITIZERS or SKIP_FUZZ is set)."
elif ! command -v clang++ >/dev/null 2>&1; then
  echo "Fuzz replay skipped: clang++ is not installed (scripts/setup.sh installs it)."
else
  fuzz="${FUZZ_BUILD_DIR:-${build}-fuzz}"
  CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_FUZZ=ON >/dev/null
  cmake --build "$fuzz" -j "$(nproc)" --target fuzz_targets
  (cd "$fuzz" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
fi
