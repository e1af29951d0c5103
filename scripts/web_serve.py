#!/usr/bin/env python3
"""Serves the web build's site folder over plain HTTP, for a browser on this machine or a phone
on the same network.

Only files inside the site folder are served (a path that leaves it, through '..' or a link, is a
404); the game's files go out with their right types, the wasm as application/wasm, which the
browser needs to compile it while it downloads; text and wasm are gzipped when the browser
takes gzip. Every file carries a validator, so a browser (or the game's service worker) that holds
a file already is answered "not modified" without the body. Prints one line, "serving
http://HOST:PORT/ ...", once it listens.

It is bounded against clients that hold on: a connection that sends or reads nothing for
--timeout seconds is closed (over https, its handshake too), at most --max-connections are served
at once (the rest wait in the listen queue), and running out of file descriptors pauses accepting
instead of spinning.
"""

import argparse
import errno
import gzip
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".plist": "application/xml",
    ".xml": "application/xml",
    ".png": "image/png",
    ".mp3": "audio/mpeg",
    ".ttf": "font/ttf",
    ".ico": "image/x-icon",
    ".webmanifest": "application/manifest+json",
}
# Pictures and MP3s are compressed already.
GZIPPED = {".html", ".js", ".wasm", ".json", ".css", ".txt", ".plist", ".xml", ".webmanifest"}


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "VelorineSite/1"
    root = ""
    # Seconds a connection may stay silent, reading or writing; set from --timeout.
    timeout = 10
    gzip_cache = {}
    gzip_lock = threading.Lock()

    def do_GET(self):
        self.respond(with_body=True)

    def do_HEAD(self):
        self.respond(with_body=False)

    def resolve(self):
        """The real path of the file asked for, or None when it is not a file under the root."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path:
            return None
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if os.path.commonpath([full, self.root]) != self.root or not os.path.isfile(full):
            return None
        return full

    def respond(self, with_body):
        full = self.resolve()
        if full is None:
            self.send_error(404, "Not found")
            return
        ext = os.path.splitext(full)[1].lower()
        try:
            with open(full, "rb") as f:
                body = f.read()
            mtime = os.stat(full).st_mtime_ns
        except OSError:
            self.send_error(404, "Not found")
            return
        tag = '"%x-%x"' % (mtime, len(body))
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        encoding = None
        if ext in GZIPPED and "gzip" in self.headers.get("Accept-Encoding", ""):
            body = self.gzipped(full, mtime, body)
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # A rebuilt site shows at the next reload.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def gzipped(self, full, mtime, body):
        with self.gzip_lock:
            hit = self.gzip_cache.get(full)
            if hit and hit[0] == mtime:
                return hit[1]
        # Packed once per file and kept, so the smallest form costs nothing after the first ask.
        packed = gzip.compress(body, compresslevel=9, mtime=0)
        with self.gzip_lock:
            self.gzip_cache[full] = (mtime, packed)
        return packed

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))


class BoundedServer(http.server.ThreadingHTTPServer):
    """A thread per connection, at most `slots` of them; the rest wait to be accepted."""

    daemon_threads = True
    request_queue_size = 128

    def __init__(self, address, handler, slots):
        self.slots = threading.BoundedSemaphore(slots)
        super().__init__(address, handler)

    def get_request(self):
        # Out of descriptors, the listening socket stays readable and accept fails at once:
        # wait a moment for connections to close instead of trying again in a loop.
        try:
            return super().get_request()
        except OSError as e:
            if e.errno in (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM):
                time.sleep(0.1)
            raise

    def verify_request(self, request, client_address):
        # A slot is taken before the connection gets a thread, so the accept loop waits while
        # every slot is busy and new connections queue in the kernel.
        self.slots.acquire()
        return True

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", help="the folder to serve (build-web/site)")
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on (default 127.0.0.1; 0.0.0.0 for the LAN)")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    parser.add_argument("--cert", help="serve https with this certificate (PEM), for a phone to install")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    parser.add_argument("--timeout", type=float, default=10,
                        help="seconds a silent connection is kept (default 10)")
    parser.add_argument("--max-connections", type=int, default=64,
                        help="connections served at once (default 64)")
    args = parser.parse_args()
    if bool(args.cert) != bool(args.key):
        sys.exit("web serve: --cert and --key go together")
    if args.timeout <= 0 or args.max_connections < 1:
        sys.exit("web serve: --timeout and --max-connections must be positive")

    root = os.path.realpath(args.site)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("web serve: no index.html in %s (build it with: bash scripts/web.sh --build-only)"
                 % args.site)
    SiteHandler.root = root
    SiteHandler.timeout = args.timeout
    try:
        server = BoundedServer((args.host, args.port), SiteHandler, args.max_connections)
    except OSError as e:
        sys.exit("web serve: cannot listen on %s:%d: %s" % (args.host, args.port, e.strerror))
    server.verbose = args.verbose
    scheme = "http"
    if args.cert:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        try:
            tls.load_cert_chain(args.cert, args.key)
        except (OSError, ssl.SSLError) as e:
            sys.exit("web serve: cannot use the certificate: %s" % e)
        # The handshake happens in the connection's own thread, under its timeout: a client
        # that connects and says nothing must not hold up the accepting of others.
        server.socket = tls.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
        scheme = "https"
    host, port = server.server_address[:2]
    if host == "0.0.0.0":
        print("serving %s://127.0.0.1:%d/ here, and on every address of this machine"
              % (scheme, port), flush=True)
    else:
        print("serving %s://%s:%d/" % (scheme, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
