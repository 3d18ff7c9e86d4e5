#!/usr/bin/env python3
"""A small update site for the launcher tests, on a free loopback port.

Serves --directory like http.server and can misbehave on chosen URL paths:
  --cut PATH          announce the whole length, send half of the file, then hang up
  --html PATH         answer with a web page instead of the file
  --delay PATH=SECS   wait before answering
  --tls CERT KEY      speak HTTPS with this certificate
Prints "PORT <n>" on its first line once it listens.
"""
import argparse
import functools
import http.server
import socket
import ssl
import sys
import time


def make_handler(options):
    cut = set(options.cut)
    html = set(options.html)
    delays = {}
    for item in options.delay:
        path, _, seconds = item.rpartition("=")
        delays[path] = float(seconds)

    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):
            sys.stderr.write("update-site: " + (format % args) + "\n")

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            if path in delays:
                time.sleep(delays[path])
            if path in html:
                body = b"<html><body>This is not the file.</body></html>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            if path in cut:
                with open(self.translate_path(path), "rb") as source:
                    data = source.read()
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            super().do_GET()

    return functools.partial(Handler, directory=options.directory)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--directory", required=True)
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--html", action="append", default=[])
    parser.add_argument("--delay", action="append", default=[])
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    options = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(options))
    if options.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.tls[0], options.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
