#!/usr/bin/env bash
# Fuzzes one loader of outside files with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#
#     scripts/fuzz.sh TARGET SECONDS
#
# TARGET is one of: templates run_json run_packed store input_script remote_config obj_mesh
# sound picture font. The targets are built in build/fuzz; the working corpus
# (build/fuzz/corpus/TARGET) starts from the stored corpus (tests/fuzz/corpus/TARGET) and the
# shipped content. A crash stops the run and leaves its input as build/fuzz/crashes/TARGET-*:
# fix the loader, then copy the input into tests/fuzz/corpus/TARGET so the test run replays it.
# FUZZ_JOBS (default 6) sets the build's parallelism; extra arguments go to libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS=(templates run_json run_packed store input_script remote_config obj_mesh sound picture font)
if (($# < 2)) || [[ ! " ${TARGETS[*]} " == *" $1 "* ]] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options]" >&2
  echo "targets: ${TARGETS[*]}" >&2
  exit 2
fi
TARGET=$1
SECONDS_TO_RUN=$2
shift 2

bash scripts/install-deps.sh clang-14 libclang-rt-14-dev
BUILD=build/fuzz
if [[ ! -f $BUILD/build.ninja ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAILSHOT_FUZZ=ON >/dev/null
fi
# Runs of other targets may share the build folder: one build at a time.
flock "$BUILD/.build-lock" cmake --build "$BUILD" -j "${FUZZ_JOBS:-6}" --target "fuzz_$TARGET"

# The seeds: the stored corpus and the shipped files this loader reads.
CORPUS=$BUILD/corpus/$TARGET
mkdir -p "$CORPUS"
cp -n tests/fuzz/corpus/"$TARGET"/* "$CORPUS"/ 2>/dev/null || true
seed() { find content "$@" -type f -size -64k -exec cp -n {} "$CORPUS"/ \; ; }
case $TARGET in
  templates)     seed \( -path 'content/Scenes/*' -o -path 'content/Resources/*' \) -name '*.json' ! -name '*.run.json' ;;
  run_json)      seed -name '*.run.json' ;;
  sound)         seed -name '*.wav' ;;
  picture)       seed -name '*.png' ;;
  obj_mesh)      seed -name '*.obj' ;;
  *)             ;;
esac

MAX_LEN=65536
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/lsan.supp}
export RAILSHOT_CONTENT=$PWD/content
cd "$BUILD"
mkdir -p crashes
exec "./tests/fuzz/fuzz_$TARGET" "corpus/$TARGET" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=1536 \
  -max_len="$MAX_LEN" -timeout=10 -print_final_stats=1 -artifact_prefix="crashes/$TARGET-" "$@"
