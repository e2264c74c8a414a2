#!/usr/bin/env python3
"""Several hearthly-server processes on one PostgreSQL behind nginx, all on loopback, in a
temporary folder that is removed at the end:

    cluster.py --server-binary PATH --processes N --port P --key-file KEY [--http]

The PostgreSQL cluster is a throwaway one (initdb in the folder, Unix socket only, fsync on);
nginx runs deploy/nginx/hearthly.conf with its upstream, listen address and certificate set for
loopback (a self-signed certificate made with openssl, or plain HTTP with --http). Prints the URL
and runs until interrupted. tests/Server/e2e_proxy.py uses the Cluster class directly.
"""
import argparse
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
NGINX_SITE = os.path.join(HERE, "nginx", "hearthly.conf")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def find_postgres_bin():
    for folder in [os.path.dirname(os.path.realpath(shutil.which("initdb") or "/"))] + sorted(
            (os.path.join("/usr/lib/postgresql", v, "bin") for v in os.listdir("/usr/lib/postgresql")
             if os.path.isdir("/usr/lib/postgresql")), reverse=True):
        if folder and os.access(os.path.join(folder, "initdb"), os.X_OK):
            return folder
    raise RuntimeError("PostgreSQL is not installed (no initdb)")


def find_nginx():
    for path in (shutil.which("nginx"), "/usr/sbin/nginx"):
        if path and os.access(path, os.X_OK):
            return path
    raise RuntimeError("nginx is not installed")


def wait_listening(port, process, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process is not None and process.poll() is not None:
            raise RuntimeError("exited with %s before listening on %d" % (process.returncode, port))
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("nothing listens on port %d" % port)


class Cluster:
    def __init__(self, server_binary, processes, port, key, tls=True, server_args=()):
        self.server_binary, self.count, self.port, self.key, self.tls = server_binary, processes, port, key, tls
        self.server_args = list(server_args)
        self.folder = tempfile.mkdtemp(prefix="hearthly-cluster-")
        self.servers = [None] * processes
        self.server_ports = [free_port() for _ in range(processes)]
        self.nginx = None
        self.postgres_started = False
        self.run_as = None
        if os.geteuid() == 0:
            try:
                self.run_as = pwd.getpwnam("postgres")
            except KeyError:
                self.run_as = pwd.getpwnam("nobody")

    # --- PostgreSQL ---------------------------------------------------------------------------

    def _pg(self, tool, *args):
        command = [os.path.join(self.pg_bin, tool)] + list(args)
        if self.run_as:
            command = ["runuser", "-u", self.run_as.pw_name, "--"] + command
        subprocess.run(command, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.STDOUT)

    def start_postgres(self):
        self.pg_bin = find_postgres_bin()
        self.pg_folder = os.path.join(self.folder, "pg")
        os.mkdir(self.pg_folder, 0o700)
        if self.run_as:
            os.chown(self.folder, self.run_as.pw_uid, self.run_as.pw_gid)
            os.chmod(self.folder, 0o755)
            os.chown(self.pg_folder, self.run_as.pw_uid, self.run_as.pw_gid)
        data = os.path.join(self.pg_folder, "data")
        self._pg("initdb", "-D", data, "-U", "hearthly", "--auth=trust", "-E", "UTF8", "--locale=C")
        self.pg_port = 5432
        self._pg("pg_ctl", "-D", data, "-o",
                 "-k %s -c listen_addresses= -p %d -c max_connections=300" % (self.pg_folder, self.pg_port),
                 "-l", os.path.join(self.pg_folder, "server.log"), "-w", "-t", "60", "start")
        self.postgres_started = True
        self._pg("createdb", "-h", self.pg_folder, "-p", str(self.pg_port), "-U", "hearthly", "hearthly")
        # No password: the socket is reachable only through the folder, and trust is for this run.
        self.database = "postgresql://hearthly@/hearthly?host=%s&port=%d" % (self.pg_folder, self.pg_port)

    # --- the servers --------------------------------------------------------------------------

    def start_server(self, index):
        env = dict(os.environ, HEARTHLY_SERVER_KEY=self.key)
        log = open(os.path.join(self.folder, "server-%d.log" % index), "a")
        self.servers[index] = subprocess.Popen(
            [self.server_binary, "--host", "127.0.0.1", "--port", str(self.server_ports[index]), "--db",
             self.database, "--max-connections-per-address", "4096"] + self.server_args,
            env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        wait_listening(self.server_ports[index], self.servers[index])

    def kill_server(self, index):
        server = self.servers[index]
        if server and server.poll() is None:
            server.send_signal(signal.SIGKILL)
            server.wait()
        self.servers[index] = None

    # --- nginx --------------------------------------------------------------------------------

    def nginx_config(self):
        with open(NGINX_SITE) as f:
            site = f.read()
        upstreams = "".join("    server 127.0.0.1:%d max_fails=1 fail_timeout=5s;\n" % p for p in self.server_ports)
        site = re.sub(r"(?m)^    server 127\.0\.0\.1:\d+ [^\n]*\n", "", site)
        site = site.replace("    least_conn;\n", "    least_conn;\n" + upstreams, 1)
        listen = "listen 127.0.0.1:%d%s;" % (self.port, " ssl" if self.tls else "")
        site = re.sub(r"listen 443 ssl http2;", listen, site)
        site = site.replace("server_name hearthly.example.com;", "server_name 127.0.0.1 localhost;")
        # A load test from one address is many clients: loopback is not limited per address.
        site = re.sub(r"rate=\d+r/s", "rate=100000r/s", site)
        site = site.replace("limit_conn hearthly_connections 64;", "limit_conn hearthly_connections 4096;")
        site = site.replace("burst=100", "burst=100000")
        if self.tls:
            site = site.replace("/etc/ssl/hearthly/cert.pem", os.path.join(self.folder, "cert.pem"))
            site = site.replace("/etc/ssl/hearthly/key.pem", os.path.join(self.folder, "key.pem"))
        else:
            site = re.sub(r"(?m)^\s*ssl_[^\n]*\n", "", site)
        temp = os.path.join(self.folder, "nginx")
        user = "user %s;\n" % (self.run_as.pw_name if self.run_as else "nobody") if os.geteuid() == 0 else ""
        return (user + "worker_processes 4;\ndaemon off;\npid %s/nginx.pid;\nerror_log %s/error.log warn;\n"
                "worker_rlimit_nofile 16384;\nevents { worker_connections 8192; }\n"
                "http {\n  access_log off;\n  client_body_temp_path %s/body;\n  proxy_temp_path %s/proxy;\n"
                "  fastcgi_temp_path %s/fastcgi;\n  uwsgi_temp_path %s/uwsgi;\n  scgi_temp_path %s/scgi;\n"
                "%s\n}\n") % ((temp,) * 7 + (site,))

    def start_nginx(self):
        temp = os.path.join(self.folder, "nginx")
        os.mkdir(temp)
        if self.tls:
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                            "-keyout", os.path.join(self.folder, "key.pem"), "-out",
                            os.path.join(self.folder, "cert.pem")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        config = os.path.join(temp, "nginx.conf")
        with open(config, "w") as f:
            f.write(self.nginx_config())
        self.nginx = subprocess.Popen([find_nginx(), "-p", temp, "-c", config], stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=open(os.path.join(temp, "stderr.log"), "w"))
        wait_listening(self.port, self.nginx)

    @property
    def url(self):
        return "%s://127.0.0.1:%d" % ("https" if self.tls else "http", self.port)

    @property
    def ca_file(self):
        return os.path.join(self.folder, "cert.pem") if self.tls else None

    def start(self):
        self.start_postgres()
        for index in range(self.count):
            self.start_server(index)
        self.start_nginx()
        return self

    def stop(self):
        if self.nginx and self.nginx.poll() is None:
            self.nginx.terminate()
            try:
                self.nginx.wait(10)
            except subprocess.TimeoutExpired:
                self.nginx.kill()
                self.nginx.wait()
        for index in range(self.count):
            server = self.servers[index]
            if server and server.poll() is None:
                server.terminate()
                try:
                    server.wait(10)
                except subprocess.TimeoutExpired:
                    server.kill()
                    server.wait()
        if self.postgres_started:
            try:
                self._pg("pg_ctl", "-D", os.path.join(self.pg_folder, "data"), "-m", "fast", "-w", "stop")
            except subprocess.CalledProcessError:
                pass
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server-binary", required=True)
    parser.add_argument("--processes", type=int, default=2)
    parser.add_argument("--port", type=int, default=7350)
    parser.add_argument("--key-file", required=True)
    parser.add_argument("--http", action="store_true", help="plain HTTP at nginx (default: TLS)")
    args, server_args = parser.parse_known_args()
    with open(args.key_file) as f:
        key = f.read().strip()
    cluster = Cluster(os.path.abspath(args.server_binary), args.processes, args.port, key, not args.http, server_args)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    try:
        cluster.start()
        print("nginx on %s before %d hearthly-server processes (ports %s) on PostgreSQL in %s" %
              (cluster.url, args.processes, ", ".join(map(str, cluster.server_ports)), cluster.folder), flush=True)
        if cluster.tls:
            print("self-signed certificate: %s (the game: --server %s with that CA)" % (cluster.ca_file, cluster.url),
                  flush=True)
        while not stop:
            time.sleep(0.5)  # idle until interrupted
    except KeyboardInterrupt:
        pass
    finally:
        cluster.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
