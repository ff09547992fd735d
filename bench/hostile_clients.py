#!/usr/bin/env python3
"""Hostile clients for bench/storage_attack.sh, against a loopback port only.

SLOW connections each send the start of a request and then one byte a second; ENDLESS
connections each send a header line that never ends, as fast as the service takes it.
Whenever the service closes one, it is opened again, so the number stays up. Runs for
SECONDS and stops by itself.

  hostile_clients.py PORT SLOW ENDLESS SECONDS
"""
import asyncio
import sys
import time

HEAD = (b"POST /api/user_storage/get_data HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        b"Content-Type: application/x-www-form-urlencoded\r\n")


async def hostile(port, deadline, first, then, pause, counts):
    while time.monotonic() < deadline:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
        except OSError:
            await asyncio.sleep(0.1)
            continue
        counts["open"] += 1
        try:
            writer.write(first)
            while time.monotonic() < deadline:
                writer.write(then)
                await writer.drain()
                if pause:
                    await asyncio.sleep(pause)
                if reader.at_eof():
                    break
        except OSError:
            pass
        finally:
            counts["open"] -= 1
            counts["cut off"] += 1
            writer.close()


async def main():
    port, slow, endless, seconds = (int(a) for a in sys.argv[1:5])
    deadline = time.monotonic() + seconds
    counts = {"open": 0, "cut off": 0}
    tasks = [hostile(port, deadline, HEAD + b"X-Slow: ", b"a", 1.0, counts)
             for _ in range(slow)]
    tasks += [hostile(port, deadline, HEAD + b"X-Endless: ", b"e" * 16384, 0, counts)
              for _ in range(endless)]
    await asyncio.gather(*tasks)
    print(f"hostile clients: {slow} slow, {endless} endless; "
          f"{counts['cut off']} connections cut off by the service")


asyncio.run(main())
