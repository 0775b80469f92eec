#!/usr/bin/env python3
"""HTTPS servers on loopback for the helper program tests.

Listeners (each on a free port, printed as one JSON line on stdout when ready):
  good       certificate of the test CA for 127.0.0.1
  selfsigned a certificate no one trusts
  wronghost  certificate of the test CA for another host name
  proxy      a plain HTTP proxy that tunnels CONNECT requests
Every request is appended to <dir>/requests.jsonl (listener, method, path, headers, body in
Base64, TLS version). What a server answers is chosen by the path:
  /ok            200 with a body of mixed bytes
  /error         400 with an error body
  /empty         200 with no body
  /redirect      302 to /ok (must not be followed)
  /upload        200 with the e-invoice service's success answer
  /truncated     200 that breaks off in the middle of its body
  /hang          never answers
  /big?mb=<n>    200 with a body of n MB
  /files/<name>  200 with the file <dir>/files/<name>, 404 when there is none
  ?delay=<ms>    waits that long before answering
"""
import argparse
import base64
import http.server
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

OK_BODY = b"<?xml version=\"1.0\"?>\r\n<valasz>\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91\n\xff\x00</valasz>"
ERROR_BODY = b"<hiba>rossz k\xc3\xa9r\xc3\xa9s</hiba>"
UPLOAD_BODY = b"UPLOADRESULTCODE 300\r\n<targetfile>HASHABC.pdf</targetfile>"

log_lock = threading.Lock()
log_path = None
files_dir = None


def record(entry):
    with log_lock:
        with open(log_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.serve()

    def do_POST(self):
        self.serve()

    def serve(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        record({
            "listener": self.server.name,
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": base64.b64encode(body).decode(),
            "tls": self.connection.version(),
        })
        path, _, query = self.path.partition("?")
        params = urllib.parse.parse_qs(query)
        if "delay" in params:
            time.sleep(int(params["delay"][0]) / 1000.0)
        if path == "/hang":
            time.sleep(3600)
        elif path == "/ok":
            self.answer(200, "OK", OK_BODY)
        elif path == "/error":
            self.answer(400, "Bad Request", ERROR_BODY)
        elif path == "/empty":
            self.answer(200, "OK", b"")
        elif path == "/redirect":
            self.answer(302, "Found", b"moved", [("Location", "/ok")])
        elif path == "/truncated":
            self.send_response(200, "OK")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(OK_BODY)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/eszamladownload.php":
            # The e-invoice service's download page: a served file by its stored name.
            name = params.get("celfilename", [""])[0]
            full = os.path.join(files_dir, name)
            if not name or "/" in name or not os.path.isfile(full):
                self.answer(404, "Not Found", b"nincs ilyen")
            else:
                with open(full, "rb") as f:
                    self.answer(200, "OK", f.read())
        elif path.startswith("/files/"):
            name = urllib.parse.unquote(path[len("/files/"):])
            full = os.path.join(files_dir, name)
            if "/" in name or not os.path.isfile(full):
                self.answer(404, "Not Found", b"nincs ilyen")
            else:
                with open(full, "rb") as f:
                    self.answer(200, "OK", f.read())
        elif path in ("/trickle", "/slow"):
            # /trickle: 500 bytes a second; /slow: 20 KB a second; either for ?seconds= seconds.
            seconds = float(params.get("seconds", ["3"])[0])
            chunk, pause = (b"x" * 100, 0.2) if path == "/trickle" else (b"y" * 2000, 0.1)
            count = int(seconds / pause)
            self.send_response(200, "OK")
            self.send_header("Content-Length", str(len(chunk) * count))
            self.end_headers()
            try:
                for _ in range(count):
                    self.wfile.write(chunk)
                    self.wfile.flush()
                    time.sleep(pause)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
        elif path == "/big":
            size = int(params.get("mb", ["1"])[0]) * 1024 * 1024
            self.send_response(200, "OK")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            for _ in range(size // 65536):
                self.wfile.write(b"x" * 65536)
        elif path == "/upload":
            self.answer(200, "OK", UPLOAD_BODY)
        else:
            self.answer(404, "Not Found", b"nincs ilyen")

    def answer(self, code, reason, body, extra=()):
        self.send_response(code, reason)
        for k, v in extra:
            self.send_header(k, v)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class TlsServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def __init__(self, name, context, handler=None):
        super().__init__(("127.0.0.1", 0), handler or Handler)
        self.name = name
        self.context = context

    def get_request(self):
        sock, addr = self.socket.accept()
        # The handshake runs in the request's thread, so a refused handshake blocks no one.
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def finish_request(self, request, client_address):
        try:
            request.do_handshake()
        except (ssl.SSLError, OSError):
            return
        super().finish_request(request, client_address)


class ProxyHandler(socketserver.StreamRequestHandler):
    def handle(self):
        request_line = self.rfile.readline().decode("latin-1").strip()
        headers = []
        while True:
            line = self.rfile.readline().decode("latin-1")
            if line in ("\r\n", "\n", ""):
                break
            name, _, value = line.partition(":")
            headers.append([name.strip(), value.strip()])
        method, target, _ = (request_line.split(" ") + ["", "", ""])[:3]
        record({"listener": "proxy", "method": method, "path": target, "headers": headers, "body": "", "tls": ""})
        if method != "CONNECT":
            self.wfile.write(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
            return
        host, _, port = target.rpartition(":")
        upstream = socket.create_connection((host, int(port)))
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.wfile.flush()
        sockets = [self.connection, upstream]
        try:
            while True:
                readable, _, _ = select.select(sockets, [], [], 30)
                if not readable:
                    break
                for s in readable:
                    data = s.recv(65536)
                    if not data:
                        return
                    (upstream if s is self.connection else self.connection).sendall(data)
        finally:
            upstream.close()


class ProxyServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


def context(cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert, key)
    return ctx


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True, help="folder with the certificates; the log goes there too")
    args = parser.parse_args()
    global log_path, files_dir
    log_path = args.dir + "/requests.jsonl"
    files_dir = args.dir + "/files"
    os.makedirs(files_dir, exist_ok=True)
    open(log_path, "w").close()
    ports = {}
    servers = []
    for name in ("good", "selfsigned", "wronghost"):
        s = TlsServer(name, context(f"{args.dir}/{name}.pem", f"{args.dir}/{name}.key"))
        servers.append(s)
        ports[name] = s.server_address[1]
    proxy = ProxyServer(("127.0.0.1", 0), ProxyHandler)
    servers.append(proxy)
    ports["proxy"] = proxy.server_address[1]
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(json.dumps(ports), flush=True)
    # Ends when the test closes our standard input (or kills us).
    sys.stdin.read()


if __name__ == "__main__":
    main()
