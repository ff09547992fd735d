#!/usr/bin/env bash
# Load test of the storage service: write data and get data of the game's own 10 KB save,
# changed in three places at every write, one player per connection, at 1, 8, 64, 256 and
# 1,024 connections, on SQLite and on PostgreSQL, next to a local Redis with every write
# synced to its append-only file before it is answered (appendfsync always, the anchor for
# durable writes), all driven by the same client (bench/storage_load_client). Prints requests
# per second, the latency's p50 and p99, and the processor time per request of the server
# (for PostgreSQL also of the database). Loopback only; every server the script starts is
# stopped when it ends.
#
#   bench/storage_load.sh [BUILD_DIR]      (default build/bench, built in Release if needed)
#   DURATION=5 ROUNDS=3 COUNTS="1 8 64 256 1024" BACKENDS="sqlite postgresql" bench/storage_load.sh
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/bench}
DURATION=${DURATION:-5}
COUNTS=${COUNTS:-1 8 64 256 1024}
PG_BIN=/usr/lib/postgresql/15/bin
BACKENDS=${BACKENDS:-sqlite postgresql}
ROUNDS=${ROUNDS:-3}

for tool in curl redis-server "$PG_BIN/initdb"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
if [ ! -x "$BUILD_DIR/server/farm-storage" ] || [ ! -x "$BUILD_DIR/bench/storage_load_client" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j 3 --target farm-storage storage_load_client
fi
STORAGE=$(realpath "$BUILD_DIR/server/farm-storage")
CLIENT=$(realpath "$BUILD_DIR/bench/storage_load_client")
MOST=$(tr ' ' '\n' <<<"$COUNTS" | sort -n | tail -1)

# The service's request log goes to memory where there is a tmpfs: appended to a file on the
# database's file system it would ride along with every sync of the database and measure the
# log, not the service.
LOGS=$(mktemp -d /dev/shm/farm-storage-logs-XXXXXX 2>/dev/null || mktemp -d /tmp/farm-storage-logs-XXXXXX)
WORK=$(mktemp -d /tmp/farm-storage-load-XXXXXX)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -f "$WORK/pg/data/postmaster.pid" ]; then as_postgres "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -m fast -w stop >/dev/null || true; fi
  rm -rf "$WORK" "$LOGS"
}
trap cleanup EXIT

# PostgreSQL won't run as root: the postgres system user runs it then.
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Each line's figures over the rounds; the table shows their medians.
declare -A FIGURES
LINES=()
record() {
  [ -n "${FIGURES[$1]:-}" ] || LINES+=("$1")
  FIGURES[$1]+="$2;"
}
median() { tr ';' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { tr ';' '\n' | grep . | awk -v c="$1" '{ print $c }' | tr '\n' ';'; }

# Runs the client; records "rps p50 p99 server_us database_us" under NAME.
measure() {
  local name=$1
  shift
  local out
  out=$("$CLIENT" --seconds "$DURATION" "$@")
  read -r _ rps p50 p99 wrong errors server_us database_us _ <<<"$(grep '^RESULT' <<<"$out")"
  [ "$wrong" = 0 ] && [ "$errors" = 0 ] || echo "  ($name: $wrong wrong answers, $errors errors)"
  record "$name" "$rps $p50 $p99 $server_us $database_us"
}

# farm-storage on URL: tokens for every player, then both loads at every count.
load_storage() {
  local name=$1 url=$2 database_pid=${3:-0} log=$LOGS/storage-$RANDOM.log
  "$STORAGE" --listen 127.0.0.1:0 --db "$url" --new-users-per-minute 0 \
    --max-connections-per-address 0 2>"$log" >/dev/null &
  local pid=$!
  PIDS+=("$pid")
  local port=""
  for _ in $(seq 300); do
    port=$(sed -n 's/.*serving on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$log")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "farm-storage did not start:"; cat "$log"; exit 1; }
  local tokens=$WORK/tokens-$name
  : >"$tokens"
  for _ in $(seq "$MOST"); do
    curl -sf -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data '' \
      "http://127.0.0.1:$port/api/user_storage/new_user" >>"$tokens"
    echo >>"$tokens"
  done
  for count in $COUNTS; do
    for mode in write get; do
      measure "$name $mode data, $count" --port "$port" --protocol http --mode "$mode" \
        --connections "$count" --tokens "$tokens" --server-pid "$pid" --database-pid "$database_pid"
    done
  done
  kill -TERM "$pid"
  wait "$pid" || true
}

load_redis() {
  local port
  port=$(free_port)
  rm -rf "$WORK/redis"
  mkdir -p "$WORK/redis"
  redis-server --bind 127.0.0.1 --port "$port" --save '' --dir "$WORK/redis" --maxclients 4096 \
    --appendonly yes --appendfsync always >"$WORK/redis.log" &
  local pid=$!
  PIDS+=("$pid")
  for _ in $(seq 100); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.05; done
  for count in $COUNTS; do
    for mode in write get; do
      measure "redis $mode, $count" --port "$port" --protocol redis --mode "$mode" \
        --connections "$count" --server-pid "$pid"
    done
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

if [[ " $BACKENDS " == *" postgresql "* ]]; then
  mkdir -p "$WORK/pg"
  [ "$(id -u)" -eq 0 ] && chown postgres "$WORK" "$WORK/pg"
  as_postgres "$PG_BIN/initdb" -D "$WORK/pg/data" -A trust -U farm -E UTF8 --no-instructions >/dev/null
  PG_PORT=$(free_port)
  as_postgres "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -w -l "$WORK/pg/log" \
    -o "-k $WORK/pg -p $PG_PORT -c listen_addresses= -c max_connections=200" start >/dev/null
  PG_PID=$(head -1 "$WORK/pg/data/postmaster.pid")
fi

# The rounds take turns, so that other work on the machine weighs on every line alike.
for round in $(seq "$ROUNDS"); do
  if [[ " $BACKENDS " == *" sqlite "* ]]; then
    echo "round $round: farm-storage on SQLite (WAL, synchronous=FULL)..."
    load_storage sqlite "sqlite:$WORK/storage-$round.sqlite"
  fi
  if [[ " $BACKENDS " == *" postgresql "* ]]; then
    echo "round $round: farm-storage on PostgreSQL 15 (synchronous_commit=on)..."
    load_storage postgresql "postgresql:///postgres?host=$WORK/pg&port=$PG_PORT&user=farm" "$PG_PID"
  fi
  echo "round $round: Redis with appendfsync always (every write synced before its answer)..."
  load_redis
done

echo
echo "the game's 10 KB save, ${DURATION}s per line, $(nproc) cores, medians of $ROUNDS rounds"
echo "processor time per request: the server's own (and the database's, for PostgreSQL), in µs"
printf '%-30s %11s %8s %8s %10s %10s\n' "load, connections" "requests/s" "p50 ms" "p99 ms" "server µs" "database µs"
for line in "${LINES[@]}"; do
  figures=${FIGURES[$line]}
  printf '%-30s %11s %8s %8s %10s %10s\n' "$line" \
    "$(column 1 <<<"$figures" | median)" "$(column 2 <<<"$figures" | median)" \
    "$(column 3 <<<"$figures" | median)" "$(column 4 <<<"$figures" | median)" \
    "$(column 5 <<<"$figures" | median)"
done
echo
for count in $COUNTS; do
  for mode in write get; do
    redis=$(column 1 <<<"${FIGURES[redis $mode, $count]:-}" | median)
    redis_us=$(column 4 <<<"${FIGURES[redis $mode, $count]:-}" | median)
    for name in sqlite postgresql; do
      ours=${FIGURES[$name $mode data, $count]:-}
      [ -n "$ours" ] || continue
      awk -v name="$name" -v mode="$mode" -v count="$count" -v ours="$(column 1 <<<"$ours" | median)" \
        -v us="$(column 4 <<<"$ours" | median)" -v redis="$redis" -v redis_us="$redis_us" \
        'BEGIN { if (redis > 0 && redis_us > 0) printf "%s %s data, %d connections: %.2fx Redis requests/s, %.2fx its processor time per request\n", name, mode, count, ours / redis, us / redis_us }'
    done
  done
done
