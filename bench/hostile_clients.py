#!/usr/bin/env python3
"""Hostile clients for bench/storage_attack.sh, against a loopback port only.

  hostile_clients.py PORT SECONDS [--slow N] [--endless N] [--readers N --token T --key K]
                     [--flood N] [--addresses A]

--slow N     connections that each send the start of a request and then one byte a second
--endless N  connections that each send a header line that never ends, as fast as it goes
--readers N  connections that each ask for the value under T's key K (a large one) and never
             read the answer, with a small receive buffer, so the service holds what it sent
--flood N    connections from one address alone, as many as it can hold (each sends its head
             a byte every two seconds): the slots of everyone else, were there no bound
Whenever the service closes one, it is opened again, so the number stays up. The slow,
endless and reading connections come from A loopback addresses (127.0.0.2 on, default 8),
as an attack from many machines does, so that the bound on one address's connections is
not what stops them; the flood comes from 127.0.0.250. Runs for SECONDS and stops by itself.
"""
import argparse
import asyncio
import resource
import socket
import time
import urllib.parse

HEAD = (b"POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        b"Content-Type: application/x-www-form-urlencoded\r\n")
FLOOD_ADDRESS = "127.0.0.250"


async def connect(port, address, receive_buffer=None):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    sock.bind((address, 0))
    sock.setblocking(False)
    try:
        await asyncio.get_running_loop().sock_connect(sock, ("127.0.0.1", port))
    except OSError:
        sock.close()
        raise
    return sock


async def hostile(port, address, deadline, first, then, pause, counts, receive_buffer=None):
    loop = asyncio.get_running_loop()
    while time.monotonic() < deadline:
        try:
            sock = await connect(port, address, receive_buffer)
        except OSError:
            await asyncio.sleep(0.1)
            continue
        counts["open"] += 1
        try:
            await loop.sock_sendall(sock, first)
            while time.monotonic() < deadline:
                if then:
                    await loop.sock_sendall(sock, then)
                # A closed connection shows as an end of file (or an error) at once; a reader
                # never takes more than that look.
                try:
                    peeked = sock.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT)
                    if peeked == b"":
                        break
                except BlockingIOError:
                    pass
                await asyncio.sleep(pause)
        except OSError:
            pass
        finally:
            counts["open"] -= 1
            counts["cut off"] += 1
            sock.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("seconds", type=float)
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--endless", type=int, default=0)
    parser.add_argument("--readers", type=int, default=0)
    parser.add_argument("--token", default="")
    parser.add_argument("--key", default="Big")
    parser.add_argument("--flood", type=int, default=0)
    parser.add_argument("--addresses", type=int, default=8)
    args = parser.parse_args()
    # Every connection is a file descriptor.
    _, most = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (most, most))

    addresses = [f"127.0.0.{2 + i}" for i in range(args.addresses)]
    deadline = time.monotonic() + args.seconds
    counts = {"open": 0, "cut off": 0}
    read = urllib.parse.urlencode({"token": args.token, "key": args.key}).encode()
    ask = (b"POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           b"Content-Type: application/x-www-form-urlencoded\r\n"
           b"Content-Length: " + str(len(read)).encode() + b"\r\n\r\n" + read)
    tasks = []
    for i in range(args.slow):
        tasks.append(hostile(args.port, addresses[i % len(addresses)], deadline,
                             HEAD + b"X-Slow: ", b"a", 1.0, counts))
    for i in range(args.endless):
        tasks.append(hostile(args.port, addresses[i % len(addresses)], deadline,
                             HEAD + b"X-Endless: ", b"e" * 16384, 0, counts))
    for i in range(args.readers):
        # Four requests behind one another: the next answers wait for the first to be read.
        tasks.append(hostile(args.port, addresses[i % len(addresses)], deadline, ask * 4, b"",
                             0.5, counts, receive_buffer=4096))
    for _ in range(args.flood):
        tasks.append(hostile(args.port, FLOOD_ADDRESS, deadline, HEAD + b"X-Flood: ", b"f",
                             2.0, counts))

    async def run():
        await asyncio.gather(*tasks)

    asyncio.run(run())
    print(f"hostile clients: {args.slow} slow, {args.endless} endless, {args.readers} readers, "
          f"{args.flood} flooding from one address; "
          f"{counts['cut off']} connections cut off by the service")


main()
