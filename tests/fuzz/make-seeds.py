#!/usr/bin/env python3
"""Makes the fuzz targets' seeds from real play: plays some of the play scripts with a
Release build against a farm-storage behind a proxy that records what the game sends, then
keeps the requests (StorageRequest), their bodies (Form), the preferences files (Preferences)
and the saved documents (SaveDocument) in tests/fuzz/corpus/. The tokens are replaced by a
made-up one of the same shape. Scripts and content files are read where they are
(tests/fuzz/run-fuzzer.sh), so they need no copy.

    tests/fuzz/make-seeds.py build/release
"""
import hashlib
import pathlib
import re
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUNS = [
    ("tests/play/data/test_farm.json", "tests/play/scripts/crop_road.json", []),
    ("tests/play/data/test_farm.json", "tests/play/scripts/cancel_and_refuse.json", []),
    ("tests/play/data/test_farm.json", "tests/play/scripts/inventory_items.json", []),
    ("tests/play/data/tasks_farm.json", "tests/play/scripts/tasks_and_machinery.json", []),
    ("", "tests/play/scripts/task_prizes.json", ["--seed", "166"]),
    ("", "tests/play/scripts/farm_machinery.json", ["--seed", "5"]),
]
MADE_UP_TOKEN = "f" * 64


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RecordingProxy(threading.Thread):
    """Forwards connections to the service and keeps what each client sent."""

    def __init__(self, service_port):
        super().__init__(daemon=True)
        self.service_port = service_port
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.sent = []

    def run(self):
        while True:
            client, _ = self.listener.accept()
            record = bytearray()
            self.sent.append(record)
            service = socket.create_connection(("127.0.0.1", self.service_port))
            threading.Thread(target=self.pipe, args=(client, service, record), daemon=True).start()
            threading.Thread(target=self.pipe, args=(service, client, None), daemon=True).start()

    @staticmethod
    def pipe(source, target, record):
        try:
            while data := source.recv(65536):
                if record is not None:
                    record.extend(data)
                target.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, target):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


def bodies(stream):
    """The bodies of the requests one after another in a connection's bytes."""
    found = []
    while b"\r\n\r\n" in stream:
        head, stream = stream.split(b"\r\n\r\n", 1)
        length = re.search(rb"(?i)content-length:\s*(\d+)", head)
        size = int(length.group(1)) if length else 0
        found.append(stream[:size])
        stream = stream[size:]
    return found


def keep(kind, data, tokens):
    for token in tokens:
        data = data.replace(token, MADE_UP_TOKEN.encode())
    folder = ROOT / "tests/fuzz/corpus" / kind
    folder.mkdir(parents=True, exist_ok=True)
    (folder / ("seed-" + hashlib.sha1(data).hexdigest())).write_bytes(data)


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        service_port = free_port()
        database = work / "storage.sqlite"
        service = subprocess.Popen(
            [build / "server/farm-storage", "--listen", f"127.0.0.1:{service_port}",
             "--db", f"sqlite:{database}"], stderr=subprocess.DEVNULL)
        proxy = RecordingProxy(service_port)
        proxy.start()
        try:
            for i, (scene, script, options) in enumerate(RUNS):
                command = [build / "app/farm", "--headless", "--sim-clock",
                           "--script", ROOT / script, "--out", work / f"out{i}",
                           "--data-dir", work / f"data{i}",
                           "--storage", f"http://127.0.0.1:{proxy.port}", *options]
                if scene:
                    command += ["--scene", ROOT / scene]
                subprocess.run(command, check=True, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        finally:
            service.terminate()
            service.wait()
        preferences = [p.read_bytes() for p in sorted(work.glob("data*/preferences.json"))]
        tokens = set()
        for text in preferences:
            tokens.update(t.encode() for t in re.findall(r'"Token"\s*:\s*"([^"]+)"', text.decode()))
        for text in preferences:
            keep("Preferences", text, tokens)
        for stream in proxy.sent:
            keep("StorageRequest", bytes([255]) + bytes(stream), tokens)  # whole reads
            for body in bodies(bytes(stream)):
                keep("Form", body, tokens)
        with sqlite3.connect(database) as db:
            for (value,) in db.execute("SELECT value FROM storage_values WHERE CAST(key AS TEXT) = 'Data'"):
                keep("SaveDocument", bytes(value), tokens)


if __name__ == "__main__":
    main()
