#!/usr/bin/env bash
# The storage service under attack: a player's load (get data and write data, 16
# connections) measured alone and again while 500 connections send one byte a second and 32
# send a header without end; the service's memory beside its idle figure; and how long
# SIGTERM takes with the attackers still connected. SQLite backend, loopback only; every
# process the script starts is stopped when it ends. The service, the player's load and
# the attackers run on cores apart (taskset), as they would run on machines apart: what is
# measured is what the attack costs the service, not what the attacker's own work costs
# the machine.
#
#   bench/storage_attack.sh [BUILD_DIR]      (default build/bench, built in Release if needed)
#   DURATION=10 SLOW=500 ENDLESS=32 bench/storage_attack.sh
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/bench}
DURATION=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-16}
SLOW=${SLOW:-500}
ENDLESS=${ENDLESS:-32}
REQUEST_TIMEOUT=${REQUEST_TIMEOUT:-10}
CORES=$(nproc)
SERVICE_CORES=0-$((CORES / 2 - 1))
PLAYER_CORES=$((CORES / 2))-$((CORES - 2))
ATTACK_CORES=$((CORES - 1))

for tool in wrk curl python3 taskset bc ss; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
if [ ! -x "$BUILD_DIR/server/farm-storage" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j 3 --target farm-storage
fi

WORK=$(mktemp -d /tmp/farm-storage-attack-XXXXXX)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

taskset -c "$SERVICE_CORES" "$BUILD_DIR/server/farm-storage" --listen 127.0.0.1:0 --db "sqlite:$WORK/storage.sqlite" \
  --request-timeout "$REQUEST_TIMEOUT" --new-users-per-minute 0 2>"$WORK/storage.log" >/dev/null &
STORAGE_PID=$!
PIDS+=("$STORAGE_PID")
for _ in $(seq 300); do
  PORT=$(sed -n 's/.*serving on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$WORK/storage.log")
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "$PORT" ] || { echo "farm-storage did not start:"; cat "$WORK/storage.log"; exit 1; }
BASE=http://127.0.0.1:$PORT

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$STORAGE_PID/status"; }

for _ in $(seq "$CONNECTIONS"); do
  curl -sf -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data '' \
    "$BASE/api/user_storage/new_user" >>"$WORK/tokens"
  echo >>"$WORK/tokens"
done

# Prints "rps p99" of the player's load of MODE.
player_load() {
  local out
  out=$(taskset -c "$PLAYER_CORES" wrk -t 2 -c "$CONNECTIONS" -d "${DURATION}s" --timeout 10s \
    -s bench/storage_load.lua "$BASE" -- "$1" "$WORK/tokens")
  read -r _ rps p99 wrong errors <<<"$(grep '^RESULT' <<<"$out")"
  [ "$wrong" = 0 ] && [ "$errors" = 0 ] || echo "  ($1: $wrong wrong answers, $errors socket errors)" >&2
  echo "$rps $p99"
}

echo "the player alone..."
player_load write >/dev/null  # every token has a document to get
IDLE_KB=$(rss_kb)
read -r alone_write alone_write_p99 <<<"$(player_load write)"
read -r alone_get alone_get_p99 <<<"$(player_load get)"

echo "the player beside $SLOW byte-a-second and $ENDLESS endless-header connections..."
ATTACK_SECONDS=$((DURATION * 2 + 8))
taskset -c "$ATTACK_CORES" python3 bench/hostile_clients.py "$PORT" "$SLOW" "$ENDLESS" "$ATTACK_SECONDS" >"$WORK/attack.log" &
ATTACK_PID=$!
PIDS+=("$ATTACK_PID")
sleep 3
PEAK_KB=$(rss_kb)
sample_rss() {
  while kill -0 "$STORAGE_PID" 2>/dev/null; do
    local now
    now=$(rss_kb 2>/dev/null || echo 0)
    [ "${now:-0}" -gt "$(cat "$WORK/peak")" ] && echo "$now" >"$WORK/peak"
    sleep 0.2
  done
}
echo "$PEAK_KB" >"$WORK/peak"
sample_rss &
PIDS+=($!)
read -r attacked_write attacked_write_p99 <<<"$(player_load write)"
read -r attacked_get attacked_get_p99 <<<"$(player_load get)"
OPEN=$(ss -tn state established "( sport = :$PORT )" | tail -n +2 | wc -l)

START=$(date +%s.%N)
kill -TERM "$STORAGE_PID"
wait "$STORAGE_PID" || true
STOP_SECONDS=$(echo "$(date +%s.%N) - $START" | bc)
PEAK_KB=$(cat "$WORK/peak")
wait "$ATTACK_PID" || true
cat "$WORK/attack.log"

echo
printf '%-34s %12s %10s %12s %10s %7s\n' "load" "alone rps" "p99 ms" "attacked rps" "p99 ms" "kept"
for mode in write get; do
  a=alone_$mode; b=attacked_$mode; ap=alone_${mode}_p99; bp=attacked_${mode}_p99
  printf '%-34s %12s %10s %12s %10s %6.0f%%\n' "player $mode data, $CONNECTIONS connections" \
    "${!a}" "${!ap}" "${!b}" "${!bp}" "$(echo "100 * ${!b} / ${!a}" | bc -l)"
done
echo "connections open to the service during the attack: $OPEN"
echo "memory: idle $((IDLE_KB / 1024)) MB, peak under attack $((PEAK_KB / 1024)) MB (+$(((PEAK_KB - IDLE_KB) / 1024)) MB)"
echo "SIGTERM with the attackers connected: stopped after ${STOP_SECONDS}s (request deadline ${REQUEST_TIMEOUT}s)"
