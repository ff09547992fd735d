#!/usr/bin/env bash
# A three-member PostgreSQL cluster kept highly available by Patroni, with etcd as its store of
# who leads, on one machine: every member and etcd on free loopback ports, everything in one
# folder. Replication is synchronous (synchronous_mode): a commit is acknowledged only once a
# standby has it, so a primary killed at any moment loses no acknowledged write. Used by
# bench/ha_failover.sh and by the service's failover test.
#
#   bench/ha_cluster.sh start DIR          starts etcd and the members; prints the service's
#                                          --db URL once a primary and a synchronous standby serve
#   bench/ha_cluster.sh kill-primary DIR   SIGKILLs the primary member (Patroni and its
#                                          PostgreSQL, as if its machine died); prints its name
#   bench/ha_cluster.sh restart DIR NAME   starts that member again (it rejoins as a standby)
#   bench/ha_cluster.sh wait-healthy DIR   waits until a primary and a synchronous standby serve
#   bench/ha_cluster.sh stop DIR           stops everything (the folder stays)
set -euo pipefail

PG_BIN=/usr/lib/postgresql/15/bin
MEMBERS=(m1 m2 m3)
command=${1:?start, kill-primary, restart, wait-healthy or stop}
DIR=${2:?folder}

for tool in patroni etcd curl python3 "$PG_BIN/postgres"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# PostgreSQL won't run as root: the postgres system user runs the members then.
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

api_port() { cat "$DIR/$1/api_port"; }
pg_port() { cat "$DIR/$1/pg_port"; }

# Starts a member's Patroni in a session of its own, so that the member (Patroni, PostgreSQL
# and its backends) can be killed at once, as a machine dies.
start_member() {
  local name=$1
  if [ "$(id -u)" -eq 0 ]; then
    setsid runuser -u postgres -- patroni "$DIR/$name/patroni.yml" >>"$DIR/$name/patroni.log" 2>&1 &
  else
    setsid patroni "$DIR/$name/patroni.yml" >>"$DIR/$name/patroni.log" 2>&1 &
  fi
  echo $! >"$DIR/$name/session"
}

role_of() {
  curl -s -m 1 "http://127.0.0.1:$(api_port "$1")/patroni" 2>/dev/null |
    python3 -c 'import json,sys
try: d = json.load(sys.stdin); print(d.get("role", ""), d.get("state", ""), d.get("sync_standby", False))
except Exception: print("none")' 2>/dev/null || echo none
}

primary() {
  for name in "${MEMBERS[@]}"; do
    if [ "$(curl -s -o /dev/null -w '%{http_code}' -m 1 "http://127.0.0.1:$(api_port "$name")/primary" 2>/dev/null)" = 200 ]; then
      echo "$name"
      return 0
    fi
  done
  return 1
}

# A primary that takes writes and a standby that replicates synchronously.
wait_healthy() {
  local seconds=${1:-120}
  for _ in $(seq $((seconds * 4))); do
    local leader sync=0
    if leader=$(primary); then
      for name in "${MEMBERS[@]}"; do
        [ "$(curl -s -o /dev/null -w '%{http_code}' -m 1 "http://127.0.0.1:$(api_port "$name")/sync" 2>/dev/null)" = 200 ] && sync=1
      done
      [ "$sync" = 1 ] && return 0
    fi
    sleep 0.25
  done
  echo "the cluster did not become healthy; logs in $DIR" >&2
  for name in "${MEMBERS[@]}"; do echo "== $name: $(role_of "$name")" >&2; tail -5 "$DIR/$name/patroni.log" >&2; done
  return 1
}

url() {
  local hosts=""
  for name in "${MEMBERS[@]}"; do hosts+="${hosts:+,}127.0.0.1:$(pg_port "$name")"; done
  echo "postgresql://farm@$hosts/postgres?target_session_attrs=read-write&connect_timeout=2"
}

case $command in
start)
  mkdir -p "$DIR"
  DIR=$(realpath "$DIR")
  etcd_client=$(free_port)
  etcd_peer=$(free_port)
  echo "$etcd_client" >"$DIR/etcd_port"
  etcd --name farm-etcd --data-dir "$DIR/etcd" \
    --listen-client-urls "http://127.0.0.1:$etcd_client" --advertise-client-urls "http://127.0.0.1:$etcd_client" \
    --listen-peer-urls "http://127.0.0.1:$etcd_peer" --initial-advertise-peer-urls "http://127.0.0.1:$etcd_peer" \
    --initial-cluster "farm-etcd=http://127.0.0.1:$etcd_peer" >"$DIR/etcd.log" 2>&1 &
  echo $! >"$DIR/etcd.pid"
  for name in "${MEMBERS[@]}"; do
    mkdir -p "$DIR/$name"
    free_port >"$DIR/$name/api_port"
    free_port >"$DIR/$name/pg_port"
    cat >"$DIR/$name/patroni.yml" <<EOF
scope: farm
name: $name
restapi:
  listen: 127.0.0.1:$(api_port "$name")
  connect_address: 127.0.0.1:$(api_port "$name")
etcd3:
  hosts: 127.0.0.1:$etcd_client
bootstrap:
  dcs:
    # A primary that stops renewing its lead for 10 s is replaced.
    ttl: 10
    loop_wait: 1
    retry_timeout: 4
    synchronous_mode: true
    postgresql:
      use_pg_rewind: true
      parameters:
        wal_log_hints: "on"
        max_connections: 200
  initdb:
    - encoding: UTF8
    - auth-local: trust
    - auth-host: trust
postgresql:
  listen: 127.0.0.1:$(pg_port "$name")
  connect_address: 127.0.0.1:$(pg_port "$name")
  data_dir: $DIR/$name/data
  bin_dir: $PG_BIN
  pgpass: $DIR/$name/pgpass
  pg_hba:
    - local all all trust
    - host all all 127.0.0.1/32 trust
    - host replication all 127.0.0.1/32 trust
  authentication:
    superuser:
      username: farm
    replication:
      username: farm
    rewind:
      username: farm
  parameters:
    unix_socket_directories: $DIR/$name
EOF
  done
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres "$DIR"
    # The members' user must reach the folder (a temporary folder is its owner's alone).
    chmod a+x "$(dirname "$DIR")"
  fi
  for _ in $(seq 100); do curl -s -m 1 "http://127.0.0.1:$etcd_client/health" | grep -q true && break; sleep 0.1; done
  start_member m1
  # The first member bootstraps the cluster; the others copy it once it leads.
  for _ in $(seq 240); do primary >/dev/null && break; sleep 0.25; done
  start_member m2
  start_member m3
  wait_healthy 120
  url
  ;;
kill-primary)
  name=$(primary) || { echo "no primary" >&2; exit 1; }
  postmaster=$(head -1 "$DIR/$name/data/postmaster.pid" 2>/dev/null || true)
  kill -KILL -- "-$(cat "$DIR/$name/session")" 2>/dev/null || true
  # PostgreSQL may run in a process group of its own; its backends end with it.
  [ -n "$postmaster" ] && kill -KILL "$postmaster" 2>/dev/null || true
  echo "$name"
  ;;
restart)
  start_member "${3:?member}"
  ;;
wait-healthy)
  wait_healthy "${3:-120}"
  ;;
stop)
  for name in "${MEMBERS[@]}"; do
    [ -f "$DIR/$name/session" ] && kill -TERM -- "-$(cat "$DIR/$name/session")" 2>/dev/null || true
  done
  for name in "${MEMBERS[@]}"; do
    for _ in $(seq 100); do
      [ -f "$DIR/$name/session" ] && kill -0 "$(cat "$DIR/$name/session")" 2>/dev/null || break
      sleep 0.1
    done
    [ -f "$DIR/$name/session" ] && kill -KILL -- "-$(cat "$DIR/$name/session")" 2>/dev/null || true
    if [ -f "$DIR/$name/data/postmaster.pid" ]; then
      kill -KILL "$(head -1 "$DIR/$name/data/postmaster.pid")" 2>/dev/null || true
    fi
  done
  [ -f "$DIR/etcd.pid" ] && kill "$(cat "$DIR/etcd.pid")" 2>/dev/null || true
  ;;
*)
  echo "unknown command $command" >&2
  exit 2
  ;;
esac
