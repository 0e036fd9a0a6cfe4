#!/usr/bin/env python3
"""The servers' own life on the Linux side: they listen on loopback only, stop
on request, stop by themselves when idle, and a new start replaces an old
instance. (What clients see of them is tested under Wine in servers_test.cpp.)"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVERS = os.path.join(HERE, "servers.py")


def run(*args):
    return subprocess.run([sys.executable, SERVERS, *args], check=True, capture_output=True,
                          text=True, timeout=120)


def state(folder):
    with open(os.path.join(folder, "servers.json")) as f:
        return json.load(f)


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(") ")[1][0] != "Z"
    except OSError:
        return False


def wait_gone(pid, seconds):
    deadline = time.monotonic() + seconds
    while alive(pid) and time.monotonic() < deadline:
        time.sleep(0.1)
    return not alive(pid)


def listening_addresses(port):
    """Local addresses listening on the port, from /proc/net/tcp and tcp6."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for line in f.readlines()[1:]:
                local, st = line.split()[1], line.split()[3]
                address, hexport = local.split(":")
                if st == "0A" and int(hexport, 16) == port:
                    found.append(address)
    return found


class ServersLife(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kelv-servers-")

    def tearDown(self):
        run("stop", "--dir", self.dir)
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_listeners_are_on_loopback_only(self):
        run("start", "--dir", self.dir, "--name", "selftest")
        s = state(self.dir)
        ports = [p for kind in ("delivery", "web") for p in s[kind].values()]
        self.assertEqual(5, len(ports))
        for port in ports:
            self.assertEqual(["0100007F"], listening_addresses(port), port)

    def test_stop_request_ends_the_servers_and_removes_the_state(self):
        run("start", "--dir", self.dir, "--name", "selftest")
        pid = state(self.dir)["pid"]
        run("stop", "--dir", self.dir)
        self.assertTrue(wait_gone(pid, 5))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "servers.json")))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "servers.txt")))

    def test_idle_servers_stop_by_themselves(self):
        run("start", "--dir", self.dir, "--name", "selftest", "--idle", "1")
        self.assertTrue(wait_gone(state(self.dir)["pid"], 30))

    def test_a_new_start_replaces_the_running_servers(self):
        run("start", "--dir", self.dir, "--name", "selftest")
        first = state(self.dir)["pid"]
        run("start", "--dir", self.dir, "--name", "selftest")
        self.assertNotEqual(first, state(self.dir)["pid"])
        self.assertTrue(wait_gone(first, 5))


if __name__ == "__main__":
    unittest.main()
