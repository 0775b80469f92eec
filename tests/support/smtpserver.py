#!/usr/bin/python3
"""SMTP servers on loopback for the mail tests (aiosmtpd), all in one event loop.

Listeners (their ports go to standard output as one JSON line):
  plain     no TLS, AUTH accepted on the plain connection
  starttls  offers STARTTLS (certificate of the test CA); AUTH only after it
  implicit  TLS from the start (certificate of the test CA)
  untrusted TLS from the start with a self-signed certificate
  drop      answers up to DATA, then drops the connection in the middle of the message
  silent    accepts the connection and never greets

Every accepted message is parsed with Python's email module and one JSON line is appended to
<dir>/messages.jsonl: envelope, login, TLS, decoded headers and the parts (text decoded,
attachments as size and SHA-256). Every AUTH attempt goes to <dir>/auth.jsonl.
The process ends when its standard input closes.
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

warnings.filterwarnings("ignore", category=DeprecationWarning)
logging.getLogger("mail.log").setLevel(logging.ERROR)

USER = "felhasznalo"
PASSWORD = "Jelsz\u00f3-123"


def parse(data):
    msg = email.message_from_bytes(data, policy=email.policy.default)
    parts = []
    for part in msg.walk():
        if part.is_multipart():
            parts.append({"type": part.get_content_type(), "multipart": True})
            continue
        entry = {"type": part.get_content_type(), "charset": part.get_content_charset() or "",
                 "filename": part.get_filename() or "",
                 "transfer": str(part.get("Content-Transfer-Encoding", ""))}
        payload = part.get_payload(decode=True) or b""
        if part.get_content_maintype() == "text" and not entry["filename"]:
            entry["text"] = payload.decode(entry["charset"] or "ascii", errors="replace")
        entry["size"] = len(payload)
        entry["sha256"] = hashlib.sha256(payload).hexdigest()
        parts.append(entry)
    headers = {}
    for k in msg.keys():
        headers.setdefault(k.lower(), str(msg[k]))
    raw_subject = str(email.message_from_bytes(data, policy=email.policy.compat32)["Subject"] or "")
    return {"headers": headers, "content_type": msg.get_content_type(), "parts": parts, "raw_subject": raw_subject}


def on_tls(server, session):
    return session.ssl is not None or server.transport.get_extra_info("sslcontext") is not None


class Recorder:
    def __init__(self, folder, listener):
        self.folder = folder
        self.listener = listener

    async def handle_DATA(self, server, session, envelope):
        entry = {"listener": self.listener, "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                 "login": getattr(session, "brenvik_login", ""),
                 "tls": on_tls(server, session), "helo": session.host_name or ""}
        entry.update(parse(envelope.original_content or envelope.content))
        with open(os.path.join(self.folder, "messages.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps(entry, ensure_ascii=False) + "\n")
        return "250 OK elfogadva"


def authenticator(folder, listener):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == USER.encode()
              and auth_data.password == PASSWORD.encode())
        with open(os.path.join(folder, "auth.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps({"listener": listener, "mechanism": mechanism, "ok": ok,
                                "tls": on_tls(server, session)}) + "\n")
        if ok:
            session.brenvik_login = USER
        return AuthResult(success=ok)
    return check


async def drop_mid_data(reader, writer):
    writer.write(b"220 drop ESMTP\r\n")
    while True:
        line = await reader.readline()
        if not line:
            break
        cmd = line.strip().upper()
        if cmd.startswith(b"EHLO") or cmd.startswith(b"HELO"):
            writer.write(b"250-drop\r\n250 AUTH LOGIN PLAIN\r\n")
        elif cmd.startswith(b"DATA"):
            writer.write(b"354 go on\r\n")
            await writer.drain()
            await reader.read(100)
            break
        elif cmd.startswith(b"AUTH"):
            writer.write(b"235 ok\r\n")
        elif cmd.startswith(b"QUIT"):
            writer.write(b"221 bye\r\n")
            break
        else:
            writer.write(b"250 ok\r\n")
        await writer.drain()
    writer.close()


async def silent(reader, writer):
    await reader.read()  # never greets; waits until the client gives up
    writer.close()


async def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    args = ap.parse_args()
    d = args.dir

    def context(name):
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(os.path.join(d, name + ".pem"), os.path.join(d, name + ".key"))
        return ctx

    loop = asyncio.get_running_loop()

    def smtp(listener, **kw):
        return lambda: SMTP(Recorder(d, listener), hostname="teszt.example", data_size_limit=80 * 1024 * 1024,
                            authenticator=authenticator(d, listener), **kw)

    servers = {
        "plain": await loop.create_server(smtp("plain", auth_require_tls=False), "127.0.0.1", 0),
        "starttls": await loop.create_server(smtp("starttls", tls_context=context("good"), auth_require_tls=True),
                                             "127.0.0.1", 0),
        "implicit": await loop.create_server(smtp("implicit", auth_require_tls=False), "127.0.0.1", 0,
                                             ssl=context("good")),
        "untrusted": await loop.create_server(smtp("untrusted", auth_require_tls=False), "127.0.0.1", 0,
                                              ssl=context("selfsigned")),
        "drop": await asyncio.start_server(drop_mid_data, "127.0.0.1", 0),
        "silent": await asyncio.start_server(silent, "127.0.0.1", 0),
    }
    ports = {name: s.sockets[0].getsockname()[1] for name, s in servers.items()}
    print(json.dumps(ports), flush=True)
    await loop.run_in_executor(None, sys.stdin.read)


if __name__ == "__main__":
    asyncio.run(main())
