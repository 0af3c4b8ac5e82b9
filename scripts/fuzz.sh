#!/usr/bin/env bash
# Builds the libFuzzer programs (preset fuzz) and runs each for a set time, at most 4 at once, on a seed
# corpus made of the shipped files and a dictionary. Findings (crash-*, leak-*, timeout-*) land in
# build/fuzz/findings/<fuzzer>/; the exit status is non-zero when any fuzzer found one.
#   bash scripts/fuzz.sh [seconds per fuzzer, default 600] [fuzzer names...]
# Without clang (scripts/install-deps.sh installs it) there is nothing to run: a note, and success.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found (install it with scripts/install-deps.sh); skipping the fuzzers"
  exit 0
fi

all=(SaveRecord CloudMerge Preferences Replay Scene AudioBank MusicTrack Animation PhysicsSettings)
fuzzers=("${@:-${all[@]}}")
[ $# -gt 0 ] || fuzzers=("${all[@]}")

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${fuzzers[@]/#/fuzz_}"

work=build/fuzz/run
rm -rf "$work"
mkdir -p "$work" build/fuzz/findings

# The shipped files each loader reads, plus the hand-made seeds for the player's own files.
seed() {  # seed <fuzzer> <files...>
  local dir="$work/$1/seeds"
  mkdir -p "$dir"
  shift
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/"; done
  return 0
}
seed SaveRecord fuzz/seeds/SaveRecord/*
seed CloudMerge fuzz/seeds/SaveRecord/*
seed Preferences fuzz/seeds/Preferences/*
seed Replay content/replays/*.json
seed Scene content/scenes/*.json content/prefabs/*.json
seed AudioBank content/audio/bank.json
seed MusicTrack content/audio/music/*.json
seed PhysicsSettings content/physics.json
mkdir -p "$work/Animation/seeds"
for f in content/animation/*.json; do  # the first byte picks clip (even) or controller (odd)
  case "$f" in *.controller.json) b='\001' ;; *) b='\000' ;; esac
  { printf "$b"; cat "$f"; } > "$work/Animation/seeds/$(basename "$f")"
done

run() {
  local name=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "build/fuzz/findings/$name"
  cat fuzz/dict/json.dict "fuzz/dict/$name.dict" > "$dir/dict"
  if build/fuzz/fuzz/fuzz_"$name" "$dir/corpus" "$dir/seeds" -dict="$dir/dict" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/$name/" >"$dir/log" 2>&1; then
    echo "fuzz $name: $(grep -E '^stat::number_of_executed_units' "$dir/log" | awk '{print $2}') runs," \
         "$(grep -oE 'cov: [0-9]+' "$dir/log" | tail -1), no findings"
  else
    echo "fuzz $name: FOUND a fault, see $dir/log and build/fuzz/findings/$name/"
    tail -30 "$dir/log"
    return 1
  fi
}
export -f run
export work seconds
printf '%s\n' "${fuzzers[@]}" | xargs -P 4 -I{} bash -c 'run {}'
