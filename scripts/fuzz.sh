#!/usr/bin/env bash
# Runs one libFuzzer target: scripts/fuzz.sh TARGET SECONDS (TARGET is the Name of fuzz/<Name>Fuzz.cpp).
# Builds with clang in build/fuzz, keeps a working corpus there and starts from fuzz/seeds/TARGET.
# An input that crashes is copied to fuzz/regressions/TARGET/, which the normal test suite replays
# (FuzzRegression.TARGET): commit it together with the fix.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
if (($# != 2)) || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS   (targets: $(cd "$HEARTHLY_ROOT/fuzz" && ls *Fuzz.cpp | sed 's/Fuzz\.cpp$//' | tr '\n' ' '))" >&2
  exit 2
fi
target="$1"
seconds="$2"
if [[ ! -f "$HEARTHLY_ROOT/fuzz/${target}Fuzz.cpp" ]]; then
  echo "no fuzz target fuzz/${target}Fuzz.cpp" >&2
  exit 2
fi
hearthly_install_packages
build="$HEARTHLY_ROOT/build/fuzz"
cmake -S "$HEARTHLY_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHEARTHLY_FUZZ=ON -DHEARTHLY_BUILD_TESTS=OFF -DHEARTHLY_BUILD_BENCH=OFF
cmake --build "$build" --target "fuzz_${target}" -j "$(hearthly_jobs)"
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
regressions="$HEARTHLY_ROOT/fuzz/regressions/$target"
mkdir -p "$corpus" "$artifacts" "$regressions"
seeds=()
[[ -d "$HEARTHLY_ROOT/fuzz/seeds/$target" ]] && seeds+=("$HEARTHLY_ROOT/fuzz/seeds/$target")
status=0
"$build/fuzz/fuzz_${target}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" || status=$?
if ((status != 0)); then
  shopt -s nullglob
  for input in "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*; do
    cp "$input" "$regressions/"
    echo "kept $(basename "$input") in fuzz/regressions/$target/ (replayed by ctest -R FuzzRegression.$target)"
  done
  exit "$status"
fi
echo "fuzz_${target}: no crash in ${seconds} s"
