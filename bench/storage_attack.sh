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
#   DURATION=10 ROUNDS=3 SLOW=500 ENDLESS=32 bench/storage_attack.sh
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/bench}
DURATION=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-16}
SLOW=${SLOW:-500}
ENDLESS=${ENDLESS:-32}
REQUEST_TIMEOUT=${REQUEST_TIMEOUT:-10}
ROUNDS=${ROUNDS:-3}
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

# The service's request log goes to memory where there is a tmpfs: appended to a file on the
# database's file system it would ride along with every sync of the database and measure the
# log, not the service.
LOGS=$(mktemp -d /dev/shm/farm-storage-logs-XXXXXX 2>/dev/null || mktemp -d /tmp/farm-storage-logs-XXXXXX)
WORK=$(mktemp -d /tmp/farm-storage-attack-XXXXXX)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK" "$LOGS"
}
trap cleanup EXIT

taskset -c "$SERVICE_CORES" "$BUILD_DIR/server/farm-storage" --listen 127.0.0.1:0 --db "sqlite:$WORK/storage.sqlite" \
  --request-timeout "$REQUEST_TIMEOUT" --new-users-per-minute 0 2>"$LOGS/storage.log" >/dev/null &
STORAGE_PID=$!
PIDS+=("$STORAGE_PID")
for _ in $(seq 300); do
  PORT=$(sed -n 's/.*serving on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$LOGS/storage.log")
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "$PORT" ] || { echo "farm-storage did not start:"; cat "$LOGS/storage.log"; exit 1; }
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

# Medians of the rounds: each round measures the player alone and then beside the attack, so
# that other work on the machine weighs on both alike.
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

player_load write >/dev/null  # every token has a document to get
IDLE_KB=$(rss_kb)
echo "$IDLE_KB" >"$WORK/peak"
sample_rss() {
  while kill -0 "$STORAGE_PID" 2>/dev/null; do
    local now
    now=$(rss_kb 2>/dev/null || echo 0)
    [ "${now:-0}" -gt "$(cat "$WORK/peak")" ] && echo "$now" >"$WORK/peak"
    sleep 0.2
  done
}
sample_rss &
PIDS+=($!)

declare -A RUNS
for round in $(seq "$ROUNDS"); do
  echo "round $round: the player alone, then beside $SLOW byte-a-second and $ENDLESS endless-header connections..."
  for mode in write get; do
    read -r rps p99 <<<"$(player_load "$mode")"
    RUNS[alone_$mode]+="$rps "; RUNS[alone_${mode}_p99]+="$p99 "
  done
  taskset -c "$ATTACK_CORES" python3 bench/hostile_clients.py "$PORT" "$SLOW" "$ENDLESS" \
    $((DURATION * 2 + REQUEST_TIMEOUT + 8)) >"$WORK/attack.log" &
  ATTACK_PID=$!
  PIDS+=("$ATTACK_PID")
  sleep 3
  for mode in write get; do
    read -r rps p99 <<<"$(player_load "$mode")"
    RUNS[attacked_$mode]+="$rps "; RUNS[attacked_${mode}_p99]+="$p99 "
  done
  kill "$ATTACK_PID"
  wait "$ATTACK_PID" || true
done

# SIGTERM a few seconds into a fresh attack, with every attacker connected and mid-request.
taskset -c "$ATTACK_CORES" python3 bench/hostile_clients.py "$PORT" "$SLOW" "$ENDLESS" \
  $((REQUEST_TIMEOUT + 10)) >"$WORK/attack.log" &
ATTACK_PID=$!
PIDS+=("$ATTACK_PID")
sleep 4
OPEN=$(ss -tn state established "( sport = :$PORT )" | tail -n +2 | wc -l)
START=$(date +%s.%N)
kill -TERM "$STORAGE_PID"
wait "$STORAGE_PID" || true
STOP_SECONDS=$(echo "$(date +%s.%N) - $START" | bc)
PEAK_KB=$(cat "$WORK/peak")
kill "$ATTACK_PID"
wait "$ATTACK_PID" || true

echo
printf '%-34s %12s %10s %12s %10s %7s\n' "load" "alone rps" "p99 ms" "attacked rps" "p99 ms" "kept"
for mode in write get; do
  a=$(median <<<"${RUNS[alone_$mode]}"); b=$(median <<<"${RUNS[attacked_$mode]}")
  ap=$(median <<<"${RUNS[alone_${mode}_p99]}"); bp=$(median <<<"${RUNS[attacked_${mode}_p99]}")
  printf '%-34s %12s %10s %12s %10s %6.0f%%\n' "player $mode data, $CONNECTIONS connections" \
    "$a" "$ap" "$b" "$bp" "$(echo "100 * $b / $a" | bc -l)"
done
echo "(medians of $ROUNDS rounds)"
echo "connections open to the service when SIGTERM came: $OPEN"
echo "memory: idle $((IDLE_KB / 1024)) MB, peak under attack $((PEAK_KB / 1024)) MB (+$(((PEAK_KB - IDLE_KB) / 1024)) MB)"
echo "SIGTERM with the attackers connected: stopped after ${STOP_SECONDS}s (request deadline ${REQUEST_TIMEOUT}s)"
