#!/usr/bin/env python3
"""Load of bench/ha_failover.sh: players that save one after the other against farm-storage,
each write a numbered value under a key of its own, and that record which were acknowledged.

  ha_load.py PORT PLAYERS OUT_FILE

Runs until it is sent SIGTERM, then writes to OUT_FILE one line per request:
"<seconds since start when sent> <when answered> <player> <number> <ok|failed>", and the
players' tokens."""
import http.client
import signal
import sys
import threading
import time
import urllib.parse

port, players, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
stop = threading.Event()
signal.signal(signal.SIGTERM, lambda *_: stop.set())
start = time.monotonic()
lines = []
lock = threading.Lock()


def post(connection, path, fields):
    body = urllib.parse.urlencode(fields)
    connection.request("POST", path, body, {"Content-Type": "application/x-www-form-urlencoded"})
    return connection.getresponse().read().decode()


def player(index):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=15)
    token = post(connection, "/api/user_storage/new_user", {})
    with lock:
        lines.append(f"token {index} {token}")
    number = 0
    while not stop.is_set():
        number += 1
        sent = time.monotonic() - start
        try:
            answer = post(connection, "/api/user_storage/write_data",
                          {"token": token, "key": f"n{number}", "data": f"value {number}"})
        except (OSError, http.client.HTTPException):
            answer = "broken"
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=15)
            time.sleep(0.1)
        with lock:
            lines.append(f"{sent:.3f} {time.monotonic() - start:.3f} {index} {number} "
                         f"{'ok' if answer == 'OK' else 'failed'}")


threads = [threading.Thread(target=player, args=(i,)) for i in range(players)]
for t in threads:
    t.start()
while not stop.is_set():
    stop.wait(0.2)
for t in threads:
    t.join()
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
