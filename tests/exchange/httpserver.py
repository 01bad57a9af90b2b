#!/usr/bin/env python3
"""A loopback HTTP server for the upload and update tests.

It listens on 127.0.0.1 on a free port, prints "PORT <n>" and records every
request it gets (method, path, headers and the multipart/form-data parts as
Python's email package reads them) into a JSON file. It exits by itself
after --limit seconds, so a test that dies never leaves it behind.

Modes: reply (200 and --reply), status (--status and --reply), redirect
(307 to /final.php, which replies), redirect-loop, silent (reads the request
and never answers), endless (a body that never ends).
"""
import argparse
import base64
import json
import os
import sys
import threading
import time
from email import policy
from email.parser import BytesParser
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
records = []
lock = threading.Lock()


def parse_parts(content_type, body):
    message = BytesParser(policy=policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return None
    parts = []
    for part in message.iter_parts():
        parts.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "content_type": part.get("Content-Type"),
            "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
        })
    return parts


def record(handler, body):
    entry = {
        "method": handler.command,
        "path": handler.path,
        "headers": {k: v for k, v in handler.headers.items()},
        "parts": parse_parts(handler.headers.get("Content-Type", ""), body),
    }
    with lock:
        records.append(entry)
        temp = args.record + ".tmp"
        with open(temp, "w", encoding="utf-8") as f:
            json.dump(records, f, ensure_ascii=False)
        os.replace(temp, args.record)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def send_text(self, status, text):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def redirect(self, status, where):
        self.send_response(status)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def handle_any(self):
        body = self.read_body()
        record(self, body)
        mode = args.mode
        if mode == "redirect" and self.path != "/final.php":
            self.redirect(307, "/final.php")
        elif mode == "redirect-loop":
            self.redirect(307, self.path)
        elif mode == "silent":
            time.sleep(args.limit)
        elif mode == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"0" * 65536)
            except OSError:
                pass
        else:
            self.send_text(args.status if mode == "status" else 200, args.reply)

    do_POST = handle_any
    do_GET = handle_any


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--mode", default="reply")
    parser.add_argument("--reply", default="0")
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--limit", type=float, default=60)
    args = parser.parse_args()
    timer = threading.Timer(args.limit, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
