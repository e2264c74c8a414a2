#!/usr/bin/env python3
"""The game through nginx before two hearthly-server processes on one PostgreSQL (deploy/cluster.py),
one of them killed with -9 while the game plays: the game's saves still reach the server, and a
second install of the account gets the board back.

    e2e_proxy.py --game PATH --server-binary PATH --work DIR
"""
import argparse
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "App"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "deploy"))
from cluster import Cluster, free_port  # noqa: E402
from e2e import LEVEL, Failure, Run, expect, install_again, write_script  # noqa: E402


def play(run, cluster, env):
    # Several save points, spread out, so uploads go on after the kill.
    played = write_script(run, "play.txt", ["wait 300", "drag 0 0 3 3", "wait 600", "cheat coins 5", "wait 600",
                                            "drag 0 2 3 2", "wait 600", "cheat coins 9", "wait 1500",
                                            "dump played.json"])
    game = subprocess.Popen([run.game, "--headless", "--no-spawners", "--level", LEVEL, "--data-dir",
                             os.path.join(run.work, "data"), "--server", cluster.url, "--script", played],
                            cwd=run.work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    output = []
    killed = False
    for line in game.stdout:
        output.append(line)
        # Logged in through the proxy: now one of the two processes dies under the game.
        if not killed and "Authenticated with Device ID" in line:
            cluster.kill_server(random.randrange(cluster.count))
            killed = True
    game.wait(300)
    text = "".join(output)
    expect(game.returncode == 0, "the first run: %s" % text)
    expect(killed, "the game logged in through the proxy: %s" % text)
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--server-binary", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    key = "e2e%016x" % random.getrandbits(64)
    try:
        run = Run(os.path.abspath(args.game), os.path.abspath(args.work), "proxy")
        with Cluster(os.path.abspath(args.server_binary), 2, free_port(), key, tls=True) as cluster:
            # The game trusts the throwaway certificate through OpenSSL's usual variable.
            env = dict(os.environ, HEARTHLY_SERVER_KEY=key, SSL_CERT_FILE=cluster.ca_file,
                       SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            first = play(run, cluster, env)
            install_again(run)
            look = write_script(run, "look.txt", ["wait 100", "dump back.json"])
            second = run.game_run("--headless", "--no-spawners", "--level", LEVEL, "--data-dir",
                                  os.path.join(run.work, "again"), "--server", cluster.url, "--script", look, env=env)
            expect(second.returncode == 0, "the second run: %s %s" % (second.stdout, second.stderr))
            back, before = run.dump("back.json"), run.dump("played.json")
            expect(back["grid"] == before["grid"], "the board comes back through the proxy:\nfirst run: %s\nsecond: %s"
                   % (first, second.stdout + second.stderr))
            expect(back["player"]["Coins"] == before["player"]["Coins"], "and the counters with it")
    except Failure as failure:
        print("FAILED proxy: %s" % failure)
        return 1
    print("passed proxy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
