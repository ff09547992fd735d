#!/usr/bin/env bash
# Load test of the storage service: write data and get data with 10 KB documents over 64
# concurrent connections, on SQLite and on PostgreSQL, next to redis-benchmark against a
# local Redis as the reference of a plain key-value server: once with every write synced to
# its append-only file before it is answered (the anchor for durable writes), once in
# memory. Every write sends a document of its own. Loopback only; every server the script
# starts is stopped when it ends.
#
#   bench/storage_load.sh [BUILD_DIR]      (default build/bench, built in Release if needed)
#   DURATION=10 ROUNDS=3 CONNECTIONS=64 BACKENDS="sqlite postgresql" bench/storage_load.sh
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/bench}
DURATION=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-64}
WRK_THREADS=${WRK_THREADS:-4}
REDIS_REQUESTS=${REDIS_REQUESTS:-200000}
PG_BIN=/usr/lib/postgresql/15/bin
BACKENDS=${BACKENDS:-sqlite postgresql}
ROUNDS=${ROUNDS:-3}

for tool in wrk curl redis-server redis-benchmark "$PG_BIN/initdb"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done

if [ ! -x "$BUILD_DIR/server/farm-storage" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j 3 --target farm-storage
fi
STORAGE=$(realpath "$BUILD_DIR/server/farm-storage")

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

# Starts farm-storage on DATABASE_URL and sets PORT; the service logs to a file.
start_storage() {
  local url=$1 log=$LOGS/storage-$RANDOM.log
  "$STORAGE" --listen 127.0.0.1:0 --db "$url" --threads "$CONNECTIONS" \
    --new-users-per-minute 0 2>"$log" >/dev/null &
  STORAGE_PID=$!
  PIDS+=("$STORAGE_PID")
  for _ in $(seq 300); do
    PORT=$(sed -n 's/.*serving on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$log")
    [ -n "$PORT" ] && return 0
    sleep 0.05
  done
  echo "farm-storage did not start:"; cat "$log"; exit 1
}

stop_storage() {
  kill -TERM "$STORAGE_PID"
  wait "$STORAGE_PID" || true
}

# Runs the write and get loads against the service on PORT; prints "name rps p99".
load_storage() {
  local name=$1
  local base=http://127.0.0.1:$PORT tokens=$WORK/tokens-$1
  : >"$tokens"
  for _ in $(seq "$CONNECTIONS"); do
    curl -sf -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data '' \
      "$base/api/user_storage/new_user" >>"$tokens"
    echo >>"$tokens"
  done
  for mode in write get; do
    local out
    out=$(wrk -t "$WRK_THREADS" -c "$CONNECTIONS" -d "${DURATION}s" --timeout 10s \
      -s bench/storage_load.lua "$base" -- "$mode" "$tokens")
    read -r _ rps p99 wrong errors <<<"$(grep '^RESULT' <<<"$out")"
    [ "$wrong" = 0 ] && [ "$errors" = 0 ] || echo "  ($name $mode: $wrong wrong answers, $errors socket errors)"
    record "$name $mode data" "$rps" "$p99"
  done
}

# Each line's figures over the rounds; the table shows their medians.
declare -A RPS P99
LINES=()
record() {
  [ -n "${RPS[$1]:-}" ] || LINES+=("$1")
  RPS[$1]+="$2 "
  P99[$1]+="$3 "
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if [[ " $BACKENDS " == *" postgresql "* ]]; then
  mkdir -p "$WORK/pg"
  [ "$(id -u)" -eq 0 ] && chown postgres "$WORK" "$WORK/pg"
  as_postgres "$PG_BIN/initdb" -D "$WORK/pg/data" -A trust -U farm -E UTF8 --no-instructions >/dev/null
  PG_PORT=$(free_port)
  as_postgres "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -w -l "$WORK/pg/log" \
    -o "-k $WORK/pg -p $PG_PORT -c listen_addresses= -c max_connections=200" start >/dev/null
fi

# Runs redis-benchmark SET and GET (10 KB values, a random key of 100,000 per request)
# against a Redis started with the given options; NAME labels the lines.
load_redis() {
  local name=$1
  shift
  local port
  port=$(free_port)
  rm -rf "$WORK/redis-$name"
  mkdir -p "$WORK/redis-$name"
  redis-server --bind 127.0.0.1 --port "$port" --save '' --dir "$WORK/redis-$name" "$@" \
    >"$WORK/redis-$name.log" &
  local pid=$!
  PIDS+=("$pid")
  for _ in $(seq 100); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.05; done
  while IFS=, read -r test rps _avg _min _p50 _p95 p99 _max; do
    test=${test//\"/}; rps=${rps//\"/}; p99=${p99//\"/}
    [ "$test" = test ] && continue
    record "redis $name $test" "$(printf '%.0f' "$rps")" "$p99"
  done < <(redis-benchmark -h 127.0.0.1 -p "$port" -t set,get -d 10240 -r 100000 \
    -c "$CONNECTIONS" -n "$REDIS_REQUESTS" --csv)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# The rounds take turns, so that other work on the machine weighs on every line alike.
for round in $(seq "$ROUNDS"); do
  if [[ " $BACKENDS " == *" sqlite "* ]]; then
    echo "round $round: farm-storage on SQLite (WAL, synchronous=FULL)..."
    start_storage "sqlite:$WORK/storage-$round.sqlite"
    load_storage sqlite
    stop_storage
  fi
  if [[ " $BACKENDS " == *" postgresql "* ]]; then
    echo "round $round: farm-storage on PostgreSQL 15 (default durability: synchronous_commit=on)..."
    start_storage "postgresql:///postgres?host=$WORK/pg&port=$PG_PORT&user=farm"
    load_storage postgresql
    stop_storage
  fi
  echo "round $round: Redis with appendfsync always (every write synced before its answer)..."
  load_redis durable --appendonly yes --appendfsync always
  echo "round $round: Redis in memory (no persistence)..."
  load_redis memory --appendonly no
done
if [[ " $BACKENDS " == *" postgresql "* ]]; then
  as_postgres "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -m fast -w stop >/dev/null
fi

echo
echo "10 KB documents, $CONNECTIONS connections, ${DURATION}s per farm-storage run, $(nproc) cores, medians of $ROUNDS rounds"
printf '%-28s %12s %14s\n' "load" "requests/s" "p99 latency ms"
for line in "${LINES[@]}"; do
  printf '%-28s %12s %14s\n' "$line" "$(median <<<"${RPS[$line]}")" "$(median <<<"${P99[$line]}")"
done
echo
redis=$(median <<<"${RPS[redis durable SET]:-0}")
for name in sqlite postgresql; do
  [ -n "${RPS[$name write data]:-}" ] || continue
  awk -v name="$name" -v ours="$(median <<<"${RPS[$name write data]}")" -v redis="$redis" \
    'BEGIN { if (redis > 0) printf "%s write data / redis durable SET: %.2fx\n", name, ours / redis }'
done
