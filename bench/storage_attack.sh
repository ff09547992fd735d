#!/usr/bin/env bash
# The storage service under attack. A player's load (write data and get data of the game's own
# 10 KB save, 16 connections, bench/storage_load_client) is measured alone and beside each of
# three attacks, with the service's peak memory in each:
#   slow      500 connections that send a byte a second and 32 that send a header without end
#             (from 8 loopback addresses, as from machines apart)
#   readers   400 connections that ask for an 8 MB value and never read the answer
#   flood     one address that opens 12,000 connections and holds what it can; the player
#             then connects per request, which is what a flood of the slots would starve
# and at the end how long SIGTERM takes with the slow attackers still connected. SQLite
# backend with the service's own default bounds, loopback only; every process the script
# starts is stopped when it ends. The service, the player's load and the attackers run on
# cores apart (taskset), as they would run on machines apart: what is measured is what the
# attack costs the service, not what the attacker's own work costs the machine.
#
#   bench/storage_attack.sh [BUILD_DIR]      (default build/bench, built in Release if needed)
#   DURATION=5 ROUNDS=3 SLOW=500 ENDLESS=32 READERS=400 FLOOD=12000 bench/storage_attack.sh
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/bench}
DURATION=${DURATION:-5}
CONNECTIONS=${CONNECTIONS:-16}
SLOW=${SLOW:-500}
ENDLESS=${ENDLESS:-32}
READERS=${READERS:-400}
FLOOD=${FLOOD:-12000}
REQUEST_TIMEOUT=${REQUEST_TIMEOUT:-10}
ROUNDS=${ROUNDS:-3}
CORES=$(nproc)
SERVICE_CORES=0-$((CORES / 2 - 1))
PLAYER_CORES=$((CORES / 2))-$((CORES - 3))
ATTACK_CORES=$((CORES - 2))-$((CORES - 1))

for tool in curl python3 taskset bc ss; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
if [ ! -x "$BUILD_DIR/server/farm-storage" ] || [ ! -x "$BUILD_DIR/bench/storage_load_client" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j 3 --target farm-storage storage_load_client
fi
CLIENT=$(realpath "$BUILD_DIR/bench/storage_load_client")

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
new_token() {
  curl -sf -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data '' "$BASE/api/user_storage/new_user"
}

for _ in $(seq "$CONNECTIONS"); do
  new_token >>"$WORK/tokens"
  echo >>"$WORK/tokens"
done
# The value the readers ask for: as large as a body may be.
READER_TOKEN=$(new_token)
python3 -c 'import sys; sys.stdout.write("token=" + sys.argv[1] + "&key=Big&data=" + "x" * 8000000)' \
  "$READER_TOKEN" >"$WORK/big"
[ "$(curl -sf -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data-binary @"$WORK/big" \
  "$BASE/api/user_storage/write_data")" = OK ] || { echo "the readers' value was not stored"; exit 1; }

# Prints "rps p99" of the player's load of MODE (write or get), on kept-alive connections or,
# with "yes" as second argument, a connection per request.
player_load() {
  local out
  out=$(taskset -c "$PLAYER_CORES" "$CLIENT" --port "$PORT" --protocol http --mode "$1" \
    --connections "$CONNECTIONS" --seconds "$DURATION" --tokens "$WORK/tokens" --reconnect "${2:-no}")
  read -r _ rps _ p99 wrong errors _ <<<"$(grep '^RESULT' <<<"$out")"
  [ "$wrong" = 0 ] && [ "$errors" = 0 ] || echo "  ($1: $wrong wrong answers, $errors connections cut off)" >&2
  echo "$rps $p99"
}

# The service's peak memory from now on, sampled five times a second.
peak_from_now() { rss_kb >"$WORK/peak"; }
sample_rss() {
  while kill -0 "$STORAGE_PID" 2>/dev/null; do
    local now
    now=$(rss_kb 2>/dev/null || echo 0)
    [ "${now:-0}" -gt "$(cat "$WORK/peak")" ] && echo "$now" >"$WORK/peak"
    sleep 0.2
  done
}

player_load write >/dev/null  # every token has a document to get
IDLE_KB=$(rss_kb)
peak_from_now
sample_rss &
PIDS+=($!)

attack_options() {
  case $1 in
    slow) echo "--slow $SLOW --endless $ENDLESS" ;;
    readers) echo "--readers $READERS --token $READER_TOKEN --key Big" ;;
    flood) echo "--flood $FLOOD" ;;
  esac
}
per_request() { [ "$1" = flood ] && echo yes || echo no; }

# Each round measures the player alone and then beside each attack, so that other work on the
# machine weighs on every line alike; the table shows medians of the rounds.
declare -A RUNS
record() { RUNS[$1]+="$2 "; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
read -r -a ATTACKS <<<"${ATTACKS:-slow readers flood}"
for round in $(seq "$ROUNDS"); do
  echo "round $round: the player alone, then beside each attack (${ATTACKS[*]})..."
  for reconnect in no yes; do
    peak_from_now
    for mode in write get; do
      read -r rps p99 <<<"$(player_load "$mode" "$reconnect")"
      record "alone_${reconnect}_$mode" "$rps"; record "alone_${reconnect}_${mode}_p99" "$p99"
    done
    # The unloaded figure is the first round's: after an attack the service keeps some of
    # the memory it took (the allocator holds freed memory for reuse).
    [ "$round" = 1 ] && record "alone_${reconnect}_peak" "$(cat "$WORK/peak")"
  done
  for attack in "${ATTACKS[@]}"; do
    # shellcheck disable=SC2046
    taskset -c "$ATTACK_CORES" python3 bench/hostile_clients.py "$PORT" \
      $((DURATION * 2 + REQUEST_TIMEOUT + 8)) $(attack_options "$attack") >"$WORK/attack.log" &
    ATTACK_PID=$!
    PIDS+=("$ATTACK_PID")
    sleep 3
    peak_from_now
    for mode in write get; do
      read -r rps p99 <<<"$(player_load "$mode" "$(per_request "$attack")")"
      record "${attack}_$mode" "$rps"; record "${attack}_${mode}_p99" "$p99"
    done
    record "${attack}_peak" "$(cat "$WORK/peak")"
    kill "$ATTACK_PID"
    wait "$ATTACK_PID" || true
  done
done

AFTER_KB=$(rss_kb)

# SIGTERM a few seconds into a fresh slow attack, with every attacker connected and mid-request.
# shellcheck disable=SC2046
taskset -c "$ATTACK_CORES" python3 bench/hostile_clients.py "$PORT" $((REQUEST_TIMEOUT + 10)) \
  $(attack_options slow) >"$WORK/attack.log" &
ATTACK_PID=$!
PIDS+=("$ATTACK_PID")
sleep 4
OPEN=$(ss -tn state established "( sport = :$PORT )" | tail -n +2 | wc -l)
START=$(date +%s.%N)
kill -TERM "$STORAGE_PID"
wait "$STORAGE_PID" || true
STOP_SECONDS=$(echo "$(date +%s.%N) - $START" | bc)
kill "$ATTACK_PID"
wait "$ATTACK_PID" || true

echo
echo "the game's 10 KB save, $CONNECTIONS player connections, ${DURATION}s per line, medians of $ROUNDS rounds"
printf '%-9s %-6s %12s %9s %12s %9s %6s %11s %10s\n' "attack" "load" "alone rps" "p99 ms" \
  "attacked rps" "p99 ms" "kept" "unloaded MB" "peak MB"
for attack in "${ATTACKS[@]}"; do
  reconnect=$(per_request "$attack")
  for mode in write get; do
    a=$(median <<<"${RUNS[alone_${reconnect}_$mode]}"); b=$(median <<<"${RUNS[${attack}_$mode]}")
    ap=$(median <<<"${RUNS[alone_${reconnect}_${mode}_p99]}"); bp=$(median <<<"${RUNS[${attack}_${mode}_p99]}")
    printf '%-9s %-6s %12s %9s %12s %9s %5.0f%% %11d %10d\n' "$attack" "$mode" "$a" "$ap" "$b" "$bp" \
      "$(echo "100 * $b / $a" | bc -l)" \
      $(($(median <<<"${RUNS[alone_${reconnect}_peak]}") / 1024)) $(($(median <<<"${RUNS[${attack}_peak]}") / 1024))
  done
done
echo "(the flood's player connects per request, alone too; peak memory of the service under each"
echo " load, unloaded in the first round; idle before any load $((IDLE_KB / 1024)) MB, $((AFTER_KB / 1024)) MB after the attacks)"
echo "connections open to the service when SIGTERM came: $OPEN"
echo "SIGTERM with the slow attackers connected: stopped after ${STOP_SECONDS}s (request deadline ${REQUEST_TIMEOUT}s)"
