#!/usr/bin/env python3
"""A TCP relay on loopback that can play a server restart.

    tcpproxy.py <target host> <target port>

Prints the port it listens on (127.0.0.1), then reads commands from standard input:
    restart <seconds>   drops every relayed connection and refuses new ones for <seconds>
                        (nobody listens on the port), then accepts again on the same port
    quit                ends
It ends by itself after ten minutes, or when its standard input closes.
"""
import os
import socket
import sys
import threading
import time

target = (sys.argv[1], int(sys.argv[2]))
lock = threading.Lock()
connections = []
listener = None
port = 0


def relay(src, dst):
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            dst.sendall(data)
    except OSError:
        pass
    for s in (src, dst):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def listen():
    global listener, port
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(64)
    port = s.getsockname()[1]
    listener = s
    threading.Thread(target=accept_loop, args=(s,), daemon=True).start()


def accept_loop(s):
    while True:
        try:
            client, _ = s.accept()
        except OSError:
            return
        try:
            server = socket.create_connection(target, timeout=5)
            server.settimeout(None)
        except OSError:
            client.close()
            continue
        with lock:
            connections.extend([client, server])
        threading.Thread(target=relay, args=(client, server), daemon=True).start()
        threading.Thread(target=relay, args=(server, client), daemon=True).start()


def restart(seconds):
    with lock:
        # shutdown wakes the thread waiting in accept(); a bare close would leave the port
        # listening until that accept returned.
        try:
            listener.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        listener.close()
        for c in connections:
            try:
                c.shutdown(socket.SHUT_RDWR)
                c.close()
            except OSError:
                pass
        connections.clear()
    time.sleep(seconds)
    listen()
    print("up", flush=True)


threading.Timer(600, lambda: os._exit(0)).start()
listen()
print(port, flush=True)
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "restart":
        threading.Thread(target=restart, args=(float(words[1]),), daemon=True).start()
    elif words[0] == "quit":
        break
sys.exit(0)
