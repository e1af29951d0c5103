#!/usr/bin/env python3
"""The web build's site server: only the site's regular files, the wasm's type, gzip, and
clients that connect and then say nothing neither hold it forever nor make it spin."""

import gzip
import http.client
import os
import resource
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "web_serve.py")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Server:
    def __init__(self, site, *args, files=None):
        self.proc = subprocess.Popen(
            [sys.executable, SERVER, site, "--port", "0", *args], stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True,
            preexec_fn=(lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (files, files)))
            if files else None)
        line = self.proc.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1].split("/")[0])

    def get(self, path, headers=None, timeout=5):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        c.request("GET", path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def idle(self, n):
        return [socket.create_connection(("127.0.0.1", self.port)) for _ in range(n)]

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class WebServe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.site = os.path.join(cls.tmp.name, "site")
        os.makedirs(cls.site)
        with open(os.path.join(cls.site, "index.html"), "w") as f:
            f.write("<html>" + "velorine " * 500 + "</html>")
        with open(os.path.join(cls.site, "velorine.wasm"), "wb") as f:
            f.write(b"\0asm" + bytes(4000))
        with open(os.path.join(cls.tmp.name, "secret.txt"), "w") as f:
            f.write("not the site's")
        os.symlink(os.path.join(cls.tmp.name, "secret.txt"), os.path.join(cls.site, "out.txt"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_serves_only_the_sites_files_with_their_types_and_gzip(self):
        s = Server(self.site)
        try:
            r, body = s.get("/velorine.wasm", {"Accept-Encoding": "gzip"})
            self.assertEqual(r.status, 200)
            self.assertEqual(r.getheader("Content-Type"), "application/wasm")
            self.assertEqual(r.getheader("Content-Encoding"), "gzip")
            self.assertEqual(gzip.decompress(body), b"\0asm" + bytes(4000))
            r, body = s.get("/")
            self.assertEqual((r.status, body[:6]), (200, b"<html>"))
            for path in ["/out.txt", "/../secret.txt", "/%2e%2e/secret.txt", "/nosuch"]:
                self.assertEqual(s.get(path)[0].status, 404, path)
        finally:
            s.stop()

    def test_a_silent_connection_is_closed_after_the_timeout(self):
        s = Server(self.site, "--timeout", "1")
        try:
            (c,) = s.idle(1)
            c.settimeout(10)
            start = time.monotonic()
            self.assertEqual(c.recv(100), b"")
            self.assertLess(time.monotonic() - start, 5)
        finally:
            s.stop()

    # Connections beyond the cap wait their turn; the silent ones go at their timeout.
    def test_idle_connections_beyond_the_cap_do_not_shut_others_out(self):
        s = Server(self.site, "--timeout", "1", "--max-connections", "4")
        try:
            held = s.idle(12)
            start = time.monotonic()
            r, _ = s.get("/", timeout=20)
            self.assertEqual(r.status, 200)
            self.assertLess(time.monotonic() - start, 15)
            for c in held:
                c.close()
        finally:
            s.stop()

    # With fewer descriptors than connections, the server waits for some to close: it does
    # not spin, and serves again once they have gone.
    def test_at_the_descriptor_limit_it_neither_spins_nor_stops(self):
        s = Server(self.site, "--timeout", "30", "--max-connections", "500", files=24)
        try:
            held = s.idle(60)
            time.sleep(0.5)
            before = cpu_seconds(s.proc.pid)
            time.sleep(2)
            self.assertLess(cpu_seconds(s.proc.pid) - before, 0.5)
            for c in held:
                c.close()
            r, _ = s.get("/", timeout=10)
            self.assertEqual(r.status, 200)
        finally:
            s.stop()


if __name__ == "__main__":
    unittest.main()
