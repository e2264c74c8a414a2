#!/usr/bin/env python3
"""Slow, idle, many and hostile clients against hearthly-server binaries on loopback, side by
side in one run (for example the build of main and this branch's):

    scripts/server-load.py --server NAME=PATH [--server NAME=PATH ...] [--backend sqlite|postgres]

Each server runs in turn on a free port of 127.0.0.1 over a fresh SQLite file (or a throwaway
PostgreSQL cluster, deploy/cluster.py) and meets, each bounded in count and time:
  - 200 connections sending a header byte every 2 s (from 127.0.0.2) and 200 idle ones (from
    127.0.0.3), while a probe writes from 127.0.0.1;
  - 1,000 concurrent keep-alive clients (from 16 addresses of 127.0.1.x), each reading 10 times;
  - hostile requests: a gzip bomb (512 MiB inflated), 256 x 1 MiB chunked, 1,000 ranges of a
    1 MiB object, a flood of headers; the server's peak memory (VmHWM) after each.
Prints a table per server. Loopback only; ends by itself.
"""
import argparse
import asyncio
import base64
import json
import re
import os
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "deploy"))
from cluster import Cluster, free_port, wait_listening  # noqa: E402

KEY = "loadkey123456"


def peak_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def request(method, path, body=b"", headers=None):
    lines = ["%s %s HTTP/1.1" % (method, path), "Host: 127.0.0.1"]
    for k, v in (headers or {}).items():
        lines.append("%s: %s" % (k, v))
    if method != "GET":
        lines.append("Content-Length: %d" % len(body))
    return ("\r\n".join(lines) + "\r\n\r\n").encode() + body


async def read_answer(reader, limit=64 * 1024 * 1024):
    head = await reader.readuntil(b"\r\n\r\n")
    status = int(head[9:12])
    length = 0
    for line in head.decode("latin-1").split("\r\n"):
        if line.lower().startswith("content-length:"):
            length = int(line.split(":", 1)[1])
    body = await reader.readexactly(min(length, limit))
    return status, body, length


def blocking_call(port, data, timeout=15.0):
    """One request on a fresh connection; (status, body) or (0, reason)."""
    async def go():
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        writer.write(data)
        await writer.drain()
        status, body, _ = await read_answer(reader)
        writer.close()
        return status, body
    try:
        return asyncio.run(asyncio.wait_for(go(), timeout))
    except (asyncio.TimeoutError, OSError, asyncio.IncompleteReadError) as e:
        return 0, repr(e).encode()


def login(port, device):
    basic = base64.b64encode((KEY + ":").encode()).decode()
    status, body = blocking_call(port, request("POST", "/v1/auth/device", json.dumps(
        {"device_id": device, "create": True}).encode(), {"Authorization": "Basic " + basic,
                                                          "Content-Type": "application/json"}))
    if status != 200:
        raise RuntimeError("login failed: %s %s" % (status, body[:200]))
    return json.loads(body)["token"]


def write_request(token, key, value, revision):
    body = json.dumps({"objects": [{"collection": "Save", "key": key, "value": value, "revision": revision}]}).encode()
    return request("POST", "/v1/storage/write", body, {"Authorization": "Bearer " + token,
                                                        "Content-Type": "application/json"})


# --- 200 slow-header and 200 idle connections, and a probe -------------------------------------

async def slow_and_idle(port, token, results):
    slow, idle = [], []
    stop = asyncio.Event()

    async def dribble(writer):
        header = b"POST /v1/storage/write HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 100
        for byte in header:
            if stop.is_set():
                return
            try:
                writer.write(bytes([byte]))
                await writer.drain()
            except OSError:
                return
            try:
                await asyncio.wait_for(stop.wait(), 2.0)
            except asyncio.TimeoutError:
                pass

    # The attackers come from addresses of their own (all of 127/8 is loopback), the probe from
    # 127.0.0.1: as on the internet, where one address is not everybody.
    tasks = []
    for _ in range(200):
        try:
            _, w = await asyncio.open_connection("127.0.0.1", port, local_addr=("127.0.0.2", 0))
            slow.append(w)
            tasks.append(asyncio.create_task(dribble(w)))
        except OSError:
            pass
    for _ in range(200):
        try:
            _, w = await asyncio.open_connection("127.0.0.1", port, local_addr=("127.0.0.3", 0))
            idle.append(w)
        except OSError:
            pass
    await asyncio.sleep(3.0)  # let them settle in: the probe comes while they hold on
    latencies = []
    for revision in range(2, 12):
        start = time.monotonic()
        try:
            reader, writer = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), 15)
            writer.write(write_request(token, "Probe", "probe %d" % revision, revision))
            await writer.drain()
            status, _, _ = await asyncio.wait_for(read_answer(reader), 15)
            writer.close()
            latencies.append((time.monotonic() - start) * 1000 if status == 200 else None)
        except (asyncio.TimeoutError, OSError, asyncio.IncompleteReadError):
            latencies.append(None)
    stop.set()
    for w in slow + idle:
        w.close()
    await asyncio.gather(*tasks, return_exceptions=True)
    answered = [x for x in latencies if x is not None]
    results["probe answered"] = "%d of 10" % len(answered)
    results["probe ms (median / max)"] = ("%.1f / %.1f" % (statistics.median(answered), max(answered))
                                          if answered else "none in 15 s")
    results["slow+idle accepted"] = "%d+%d" % (len(slow), len(idle))


# --- 1,000 keep-alive clients ------------------------------------------------------------------

async def some_clients(port, token, first, count, each, start_at):
    read = request("POST", "/v1/storage/read", json.dumps({"objects": [{"collection": "Save", "key": "Probe"}]}).encode(),
                   {"Authorization": "Bearer " + token, "Content-Type": "application/json"})
    latencies = []
    complete = 0

    async def client(index):
        nonlocal complete
        try:
            # Many players, a few behind each address.
            source = ("127.0.1.%d" % (1 + index % 16), 0)
            reader, writer = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port, local_addr=source), 20)
        except (OSError, asyncio.TimeoutError):
            return
        await asyncio.sleep(max(0.0, start_at - time.time()))  # all processes begin together
        done = 0
        try:
            for _ in range(each):
                start = time.monotonic()
                writer.write(read)
                await writer.drain()
                status, _, _ = await asyncio.wait_for(read_answer(reader), 30)
                if status == 200:
                    latencies.append((time.monotonic() - start) * 1000)
                    done += 1
        except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError):
            pass
        writer.close()
        if done == each:
            complete += 1

    await asyncio.gather(*(client(first + i) for i in range(count)))
    return latencies, complete


def client_process(args):
    return asyncio.run(some_clients(*args))


def many_clients(port, token, results, clients=1000, each=10, processes=4):
    """Clients in a few processes, so that the measuring side is not what makes them wait."""
    import multiprocessing
    start_at = time.time() + 3.0
    share = clients // processes
    with multiprocessing.Pool(processes) as pool:
        parts = pool.map(client_process, [(port, token, p * share, share, each, start_at) for p in range(processes)])
    elapsed = time.time() - start_at
    latencies = sorted(x for part in parts for x in part[0])
    complete = sum(part[1] for part in parts)
    results["1000 clients: all answered"] = "%d of %d" % (complete, clients)
    if latencies:
        results["1000 clients: p50 / p99 / max ms"] = "%.1f / %.1f / %.1f" % (
            latencies[len(latencies) // 2], latencies[int(len(latencies) * 0.99) - 1], latencies[-1])
        results["1000 clients: requests/s"] = "%.0f" % (len(latencies) / elapsed)


# --- wrk as the client -------------------------------------------------------------------------
# A Python client tops out near the server's rate on a busy machine; wrk (C, epoll) does not, so
# its figures are the server's. Loopback only, bounded by -d.

WRK_READ = r"""
local token = os.getenv("HEARTHLY_TOKEN")
wrk.method = "POST"
wrk.path = "/v1/storage/read"
wrk.headers["Authorization"] = "Bearer " .. token
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"objects":[{"collection":"Save","key":"Probe"}]}'
"""

# Each request a new object (revision 1): an insert per write, as pgbench's. HEARTHLY_TOKEN holds
# the tokens of many accounts, separated by spaces, and the requests go round them: players are
# many accounts, and the writes of one account all lock its row (the objects' foreign key).
WRK_WRITE = r"""
local tokens = {}
for token in string.gmatch(os.getenv("HEARTHLY_TOKEN"), "%S+") do
  tokens[#tokens + 1] = token
end
local value = string.rep("x", 4096)
local made = 0
function setup(thread)
  thread:set("id", made)
  made = made + 1
end
local counter = 0
function request()
  counter = counter + 1
  local body = '{"objects":[{"collection":"Save","key":"w' .. id .. '-' .. counter .. '","value":"' ..
    value .. '","revision":1}]}'
  local token = tokens[(id * 7919 + counter) % #tokens + 1]
  return wrk.format("POST", "/v1/storage/write",
    {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json"}, body)
end
"""


def wrk_ms(text):
    number = float(re.match(r"[\d.]+", text).group(0))
    unit = text[len(re.match(r"[\d.]+", text).group(0)):]
    return number * {"us": 0.001, "ms": 1.0, "s": 1000.0, "m": 60000.0}.get(unit, 1.0)


def run_wrk(port, token, script, connections, seconds, threads=4):
    folder = tempfile.mkdtemp(prefix="hearthly-wrk-")
    path = os.path.join(folder, "client.lua")
    with open(path, "w") as f:
        f.write(script)
    wrk = shutil.which("wrk")
    if wrk is None:
        raise RuntimeError("wrk is not installed (apt-get install -y wrk)")
    finished = subprocess.run([wrk, "-t", str(threads), "-c", str(connections), "-d", "%ds" % seconds,
                               "--timeout", "10s", "--latency", "-s", path, "http://127.0.0.1:%d" % port],
                              capture_output=True, text=True, env=dict(os.environ, HEARTHLY_TOKEN=token),
                              timeout=seconds + 60)
    shutil.rmtree(folder, ignore_errors=True)
    out = finished.stdout
    figures = {"rate": 0.0, "errors": 0, "non2xx": 0, "out": out}
    for line in out.splitlines():
        line = line.strip()
        m = re.match(r"(50|90|99)(?:\.0+)?%\s+(\S+)", line)
        if m:
            figures["p" + m.group(1)] = wrk_ms(m.group(2))
        if line.startswith("Requests/sec:"):
            figures["rate"] = float(line.split()[1])
        if line.startswith("Socket errors:"):
            figures["errors"] = sum(int(n) for n in re.findall(r"\d+", line))
        if line.startswith("Non-2xx or 3xx responses:"):
            figures["non2xx"] = int(line.split()[-1])
        m = re.match(r"(\d+) requests in", line)
        if m:
            figures["requests"] = int(m.group(1))
    return figures


def many_clients_wrk(port, token, results, clients=1000, seconds=10):
    figures = run_wrk(port, token, WRK_READ, clients, seconds)
    results["1000 clients (wrk): socket errors, non-2xx"] = "%d, %d" % (figures["errors"], figures["non2xx"])
    results["1000 clients (wrk): p50 / p90 / p99 ms"] = "%.1f / %.1f / %.1f" % (
        figures.get("p50", 0), figures.get("p90", 0), figures.get("p99", 0))
    results["1000 clients (wrk): requests/s"] = "%.0f" % figures["rate"]


# --- hostile requests --------------------------------------------------------------------------

def gzip_bomb(inflated=512 * 1024 * 1024):
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    zeros = b"\0" * (1024 * 1024)
    parts = [packer.compress(zeros) for _ in range(inflated // len(zeros))]
    parts.append(packer.flush())
    return b"".join(parts)


def hostile(port, token, pid, results):
    auth = {"Authorization": "Bearer " + token, "Content-Type": "application/json"}
    results["memory at start MB"] = "%.0f" % rss_mb(pid)
    bomb = gzip_bomb()
    for name, headers in (("gzip bomb", dict(auth, **{"Content-Encoding": "gzip"})),
                          ("gzip bomb, no token", {"Content-Encoding": "gzip"})):
        status, _ = blocking_call(port, request("POST", "/v1/storage/write", bomb, headers), 60)
        results["%s (%d bytes): status, peak MB" % (name, len(bomb))] = "%d, %.0f" % (status, peak_mb(pid))
    # 256 chunks of 1 MiB.
    async def chunked():
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        head = "POST /v1/storage/write HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer %s\r\nTransfer-Encoding: chunked\r\n\r\n" % token
        writer.write(head.encode())
        chunk = b"100000\r\n" + b" " * 0x100000 + b"\r\n"
        # The answer may come before the body is through: listen while sending.
        answer = asyncio.create_task(asyncio.wait_for(read_answer(reader), 30))
        try:
            for _ in range(256):
                if answer.done():
                    break
                writer.write(chunk)
                await writer.drain()
            writer.write(b"0\r\n\r\n")
            await writer.drain()
        except OSError:
            pass
        try:
            status, _, _ = await answer
        except (OSError, asyncio.IncompleteReadError, asyncio.TimeoutError):
            status = 0
        writer.close()
        return status
    status = asyncio.run(chunked())
    results["chunked 256 x 1 MiB: status, peak MB"] = "%d, %.0f" % (status, peak_mb(pid))
    # A 1 MiB object read with 1,000 ranges.
    big = "r" * (1024 * 1024 - 100)
    blocking_call(port, write_request(token, "Big", big, 1), 30)
    ranges = "bytes=" + ",".join("0-%d" % (1024 * 1024) for _ in range(1000))
    async def ranged():
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        body = json.dumps({"objects": [{"collection": "Save", "key": "Big"}]}).encode()
        writer.write(request("POST", "/v1/storage/read", body, dict(auth, Range=ranges)))
        await writer.drain()
        got = 0
        status = 0
        try:
            head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), 30)
            status = int(head[9:12])
            while got < 64 * 1024 * 1024:
                data = await asyncio.wait_for(reader.read(1 << 20), 10)
                if not data:
                    break
                got += len(data)
                if got >= 1100000 and b"multipart" not in head:
                    break
        except (OSError, asyncio.IncompleteReadError, asyncio.TimeoutError):
            pass
        writer.close()
        return status, got
    status, got = asyncio.run(ranged())
    results["1000 ranges of 1 MiB: status, bytes read (cut at 64 MiB), peak MB"] = "%d, %d, %.0f" % (
        status, got, peak_mb(pid))
    flood = {"X-Flood-%d" % i: "f" * 8000 for i in range(1000)}
    status, _ = blocking_call(port, request("GET", "/v1/health", b"", flood), 30)
    results["1000 headers of 8 KB: status, peak MB"] = "%d, %.0f" % (status, peak_mb(pid))


# --- nginx and several processes against pgbench ------------------------------------------------

async def some_writers(port, first, count, seconds, start_at):
    value = "x" * 4096
    done = []

    async def writer_client(index):
        token = None
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
            basic = base64.b64encode((KEY + ":").encode()).decode()
            writer.write(request("POST", "/v1/auth/device", json.dumps(
                {"device_id": "proxy-writer-%06d" % index, "create": True}).encode(),
                {"Authorization": "Basic " + basic, "Content-Type": "application/json"}))
            await writer.drain()
            status, body, _ = await read_answer(reader)
            token = json.loads(body)["token"]
        except (OSError, asyncio.IncompleteReadError, ValueError, KeyError):
            return
        await asyncio.sleep(max(0.0, start_at - time.time()))
        revision, writes = 1, 0
        end = time.time() + seconds
        try:
            while time.time() < end:
                writer.write(write_request(token, "Grid", value, revision))
                await writer.drain()
                status, _, _ = await read_answer(reader)
                if status == 200:
                    writes += 1
                    revision += 1
        except (OSError, asyncio.IncompleteReadError):
            pass
        done.append(writes)
        writer.close()

    await asyncio.gather(*(writer_client(first + i) for i in range(count)))
    return sum(done)


def writer_process(args):
    return asyncio.run(some_writers(*args))


def proxy_throughput(server_binary, processes, clients=256, seconds=5.0, workers=8, client="python", server_args=()):
    import multiprocessing
    with Cluster(server_binary, processes, free_port(), KEY, tls=False, server_args=server_args) as cluster:
        if client == "wrk":
            # As many accounts as clients, as the Python writers have.
            tokens = " ".join(login(cluster.port, "proxy-wrk-device-%06d" % i) for i in range(clients))
            figures = run_wrk(cluster.port, tokens, WRK_WRITE, clients, int(seconds), threads=workers)
            server_rate = figures["rate"] * (1 - figures["non2xx"] / max(1, figures.get("requests", 1)))
            print("wrk: p50 %.1f ms, p99 %.1f ms, socket errors %d, non-2xx %d" % (
                figures.get("p50", 0), figures.get("p99", 0), figures["errors"], figures["non2xx"]))
        else:
            start_at = time.time() + 4.0
            share = clients // workers
            with multiprocessing.Pool(workers) as pool:
                total = sum(pool.map(writer_process, [(cluster.port, p * share, share, seconds, start_at)
                                                      for p in range(workers)]))
            server_rate = total / seconds
        for index in range(processes):
            cluster.kill_server(index)  # their pools would take connections pgbench needs
        # pgbench on the same cluster: single-row inserts of 4 KiB, the same number of clients.
        script = os.path.join(cluster.folder, "insert.sql")
        with open(script, "w") as f:
            f.write("INSERT INTO raw (client, value) VALUES (:client_id, repeat('x', 4096));\n")
        os.chmod(cluster.folder, 0o755)
        os.chmod(script, 0o644)
        cluster._pg("psql", "-h", cluster.pg_folder, "-p", str(cluster.pg_port), "-U", "hearthly", "-d", "hearthly",
                    "-c", "CREATE TABLE raw (id BIGSERIAL PRIMARY KEY, client INT, value TEXT)")
        command = [os.path.join(cluster.pg_bin, "pgbench"), "-n", "-h", cluster.pg_folder, "-p", str(cluster.pg_port),
                   "-U", "hearthly", "-c", str(clients), "-j", str(workers), "-T", str(int(seconds)), "-f", script,
                   "hearthly"]
        if cluster.run_as:
            command = ["runuser", "-u", cluster.run_as.pw_name, "--"] + command
        finished = subprocess.run(command, capture_output=True, text=True)
        out = finished.stdout
        if finished.returncode != 0:
            print("pgbench failed: %s" % finished.stderr[-2000:])
        tps = 0.0
        for line in out.splitlines():
            if line.startswith("tps ="):
                tps = float(line.split()[2])
        print("| nginx + %d processes, %d clients | server writes/s %.0f | pgbench %.0f | ratio %.2f |" % (
            processes, clients, server_rate, tps, server_rate / tps if tps else 0))


# --- kill -9 rounds through nginx ----------------------------------------------------------------

def proxy_kill_rounds(server_binary, rounds, writers=16, seed=7):
    """Writers through nginx while a server process is killed with -9 and started again, round after
    round; at the end every acknowledged write must be in the database."""
    import http.client
    import random
    import threading
    rng = random.Random(seed)
    with Cluster(server_binary, 2, free_port(), KEY, tls=False) as cluster:
        token = login(cluster.port, "proxy-kill-device")
        acked = {}
        stop = threading.Event()
        failures = [0]

        def writer(index):
            key = "K%d" % index
            revision = 1
            connection = None
            while not stop.is_set():
                value = "value %d of %s" % (revision, key)
                body = json.dumps({"objects": [{"collection": "Save", "key": key, "value": value,
                                                "revision": revision}]})
                try:
                    if connection is None:
                        connection = http.client.HTTPConnection("127.0.0.1", cluster.port, timeout=10)
                    connection.request("POST", "/v1/storage/write", body, {
                        "Authorization": "Bearer " + token, "Content-Type": "application/json"})
                    answer = connection.getresponse()
                    answer.read()
                    status = answer.status
                except (OSError, http.client.HTTPException):
                    connection = None
                    status = 0
                if status == 200:
                    acked[key] = (revision, value)
                    revision += 1
                elif status == 409:
                    failures[0] += 1  # a repeat of the same write is never refused
                    return
                # Anything else (no answer, 502, 503): the same write again, a repeat if it was taken.

        threads = [threading.Thread(target=writer, args=(i,)) for i in range(writers)]
        for thread in threads:
            thread.start()
        try:
            for _ in range(rounds):
                time.sleep(rng.uniform(0.1, 0.4))
                index = rng.randrange(2)
                cluster.kill_server(index)
                cluster.start_server(index)
        finally:
            stop.set()
            for thread in threads:
                thread.join()
        lost = 0
        # nginx leaves a process it saw fail out for a few seconds: the read waits for one.
        for _ in range(30):
            status, body = blocking_call(cluster.port, request("POST", "/v1/storage/read", json.dumps(
                {"objects": [{"collection": "Save", "key": k} for k in sorted(acked)]}).encode(),
                {"Authorization": "Bearer " + token, "Content-Type": "application/json"}))
            if status == 200:
                break
            time.sleep(0.5)
        if status != 200:
            print("reading the objects back failed: %s %s" % (status, body[:300]))
        held = {o["key"]: (o["revision"], o["value"]) for o in json.loads(body)["objects"]} if status == 200 else {}
        for key, (revision, value) in acked.items():
            stored = held.get(key)
            if stored is None or stored[0] < revision or (stored[0] == revision and stored[1] != value):
                lost += 1
        total = sum(r for r, _ in acked.values())
        print("| kill -9 rounds through nginx | %d | acknowledged writes | %d | lost | %d | refused | %d |" % (
            rounds, total, lost, failures[0]))
        return 0 if lost == 0 and failures[0] == 0 and status == 200 else 1


def run_one(name, binary, backend, database, extra, client="python"):
    port = free_port()
    env = dict(os.environ, HEARTHLY_SERVER_KEY=KEY)
    args = [binary, "--port", str(port), "--db", database] + extra
    log = open(os.path.join(tempfile.gettempdir(), "hearthly-load-%s.log" % name), "w")
    server = subprocess.Popen(args, env=env, stdout=log, stderr=subprocess.STDOUT)
    results = {}
    try:
        wait_listening(port, server)
        token = login(port, "load-device-%d" % port)
        blocking_call(port, write_request(token, "Probe", "first", 1))
        asyncio.run(slow_and_idle(port, token, results))
        time.sleep(1)  # the slow clients' connections wind down
        token = login(port, "load-device-b-%d" % port)
        blocking_call(port, write_request(token, "Probe", "first", 1))
        if client == "wrk":
            many_clients_wrk(port, token, results)
        else:
            many_clients(port, token, results)
        hostile(port, token, server.pid, results)
        results["server alive at the end"] = "yes" if server.poll() is None else "no (%s)" % server.returncode
    finally:
        server.kill()
        server.wait()
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", action="append", required=True,
                        help="NAME=PATH of a hearthly-server, optionally NAME=PATH=OPTIONS (options split at spaces)")
    parser.add_argument("--backend", choices=("sqlite", "postgres"), default="sqlite")
    parser.add_argument("--client", choices=("python", "wrk"), default="python",
                        help="what loads the server: asyncio processes or wrk (from 127.0.0.1 only: give the "
                             "server --max-connections-per-address 4096)")
    parser.add_argument("--proxy-kill", type=int, metavar="ROUNDS",
                        help="instead: writers through nginx before 2 processes of the first server, one "
                             "killed with -9 and restarted each round; checks that no acknowledged write is lost")
    parser.add_argument("--proxy", type=int, metavar="N",
                        help="instead: nginx before N processes of the first server (with its OPTIONS), 256 "
                             "writers against pgbench")
    args = parser.parse_args()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 16384), hard))
    if args.proxy_kill:
        return proxy_kill_rounds(os.path.abspath(args.server[0].split("=")[1]), args.proxy_kill)
    if args.proxy:
        _, path, *options = args.server[0].split("=", 2)
        proxy_throughput(os.path.abspath(path), args.proxy, client=args.client,
                         server_args=options[0].split() if options else ())
        return 0
    cluster = None
    table = {}
    try:
        for item in args.server:
            name, path, *options = item.split("=", 2)
            extra = options[0].split() if options else []
            folder = None
            if args.backend == "postgres":
                cluster = Cluster(path, 0, 0, KEY)
                cluster.start_postgres()
                database = cluster.database
            else:
                folder = tempfile.mkdtemp(prefix="hearthly-load-")
                database = os.path.join(folder, "server.sqlite")
            try:
                table[name] = run_one(name, os.path.abspath(path), args.backend, database, extra, args.client)
            finally:
                if folder:
                    shutil.rmtree(folder, ignore_errors=True)  # the database of a run is not kept
            if cluster:
                cluster.stop()
                cluster = None
    finally:
        if cluster:
            cluster.stop()
    names = list(table)
    rows = []
    for name in names:
        for key in table[name]:
            if key not in rows:
                rows.append(key)
    print("| %s | %s |" % (args.backend, " | ".join(names)))
    print("|---|%s" % ("---|" * len(names)))
    for row in rows:
        print("| %s | %s |" % (row, " | ".join(table[n].get(row, "-") for n in names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
