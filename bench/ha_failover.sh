#!/usr/bin/env bash
# The storage service in front of a Patroni cluster (bench/ha_cluster.sh: three PostgreSQL
# members, synchronous replication) while players save: the primary is killed (SIGKILL, as if
# its machine died) five times, each time after the cluster has healed from the last. Prints,
# per failover, the requests that failed and the time until saves were acknowledged again
# (from the kill to the answer of the first save sent after it that was acknowledged), and at
# the end how many acknowledged writes were lost (read back from the cluster after the last
# failover: there must be none). Loopback only; everything lives in a temporary folder
# and every process the script starts is stopped when it ends.
#
#   bench/ha_failover.sh [BUILD_DIR]      (default build/bench, built in Release if needed)
#   FAILOVERS=5 PLAYERS=16 SETTLE=5 bench/ha_failover.sh
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build/bench}
FAILOVERS=${FAILOVERS:-5}
PLAYERS=${PLAYERS:-16}
SETTLE=${SETTLE:-5}

if [ ! -x "$BUILD_DIR/server/farm-storage" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j 3 --target farm-storage
fi
WORK=$(mktemp -d /tmp/farm-ha-XXXXXX)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  bash bench/ha_cluster.sh stop "$WORK/cluster" || true
  rm -rf "$WORK"
}
trap cleanup EXIT

echo "starting the cluster (etcd, three Patroni members)..."
URL=$(bash bench/ha_cluster.sh start "$WORK/cluster")
# Every save goes under a key of its own: no quota may refuse one.
"$BUILD_DIR/server/farm-storage" --listen 127.0.0.1:0 --db "$URL" --new-users-per-minute 0 \
  --max-keys 100000000 --max-bytes 100000000000 2>"$WORK/storage.log" >/dev/null &
PIDS+=($!)
for _ in $(seq 300); do
  PORT=$(sed -n 's/.*serving on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$WORK/storage.log")
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "${PORT:-}" ] || { echo "farm-storage did not start:"; cat "$WORK/storage.log"; exit 1; }

START=$(python3 -c 'import time; print(time.monotonic())')
python3 bench/ha_load.py "$PORT" "$PLAYERS" "$WORK/requests" &
LOAD_PID=$!
PIDS+=("$LOAD_PID")
: >"$WORK/kills"
for round in $(seq "$FAILOVERS"); do
  sleep "$SETTLE"
  killed=$(bash bench/ha_cluster.sh kill-primary "$WORK/cluster")
  # Taken once the kill is sent, not before: finding the primary takes a while, and a save
  # sent and acknowledged meanwhile would count as the recovery.
  at=$(python3 -c "import time; print(time.monotonic() - $START)")
  echo "failover $round: killed the primary ($killed)"
  echo "$at $killed" >>"$WORK/kills"
  bash bench/ha_cluster.sh wait-healthy "$WORK/cluster" 120 >/dev/null
  bash bench/ha_cluster.sh restart "$WORK/cluster" "$killed"
  bash bench/ha_cluster.sh wait-healthy "$WORK/cluster" 120 >/dev/null
done
sleep "$SETTLE"
kill -TERM "$LOAD_PID"
wait "$LOAD_PID" || true

python3 - "$PORT" "$WORK/requests" "$WORK/kills" <<'EOF'
import http.client, sys, urllib.parse
port, requests_file, kills_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
tokens, requests = {}, []
for line in open(requests_file):
    parts = line.split()
    if not parts:
        continue
    if parts[0] == "token":
        tokens[int(parts[1])] = parts[2]
    else:
        requests.append((float(parts[0]), float(parts[1]), int(parts[2]), int(parts[3]),
                         parts[4] == "ok"))
kills = [float(line.split()[0]) for line in open(kills_file) if line.strip()]
bounds = kills + [float("inf")]
print(f"{'failover':>8} {'failed requests':>16} {'recovery s':>11}")
for i, at in enumerate(kills):
    # Answered after this kill and before the next one.
    window = [r for r in requests if at <= r[1] < bounds[i + 1]]
    failed = sum(1 for r in window if not r[4])
    first_ok = min((r[1] for r in window if r[4] and r[0] >= at), default=None)
    recovery = f"{first_ok - at:.1f}" if first_ok is not None else "never"
    print(f"{i + 1:>8} {failed:>16} {recovery:>11}")
acknowledged = [r for r in requests if r[4]]
connection = http.client.HTTPConnection("127.0.0.1", port, timeout=15)
lost = 0
for _, _, player, number, _ in acknowledged:
    body = urllib.parse.urlencode({"token": tokens[player], "key": f"n{number}"})
    connection.request("POST", "/api/user_storage/get_data", body,
                       {"Content-Type": "application/x-www-form-urlencoded"})
    if connection.getresponse().read().decode() != f"value {number}":
        lost += 1
print(f"requests: {len(requests)}, acknowledged writes: {len(acknowledged)}, "
      f"acknowledged writes lost: {lost}")
EOF
