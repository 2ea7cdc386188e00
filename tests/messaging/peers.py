#!/usr/bin/env python3
"""Local peers for the notifier's tests, on 127.0.0.1 only.

  peers.py smtp OUTDIR [CERT KEY]   an SMTP server (STARTTLS offered when a certificate is given)
  peers.py smtp-helo OUTDIR         an SMTP server of the old kind: EHLO is answered 502
  peers.py smtp-slow-bye OUTDIR     an SMTP server that takes mail but never answers QUIT
  peers.py web OUTDIR               a web SMS service

Each prints "PORT <n>" once it listens and writes what it receives into OUTDIR as JSON files
numbered in arrival order. The SMTP server refuses any recipient that begins with "refuse".
The web service signs in any user but "bad", sets a session cookie, and answers a send
"has been sent" only when that cookie came back, the number is not "000"
and the text holds no "REFUSE".
"""
import asyncio
import email
import email.policy
import http.server
import json
import os
import ssl
import sys
import threading
import urllib.parse

count = 0
lock = threading.Lock()


def save(outdir, record):
    global count
    with lock:
        count += 1
        path = os.path.join(outdir, "%03d.json" % count)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(record, f, ensure_ascii=False)
    os.replace(path + ".tmp", path)


def smtp(outdir, cert=None, key=None, helo_only=False, slow_bye=False):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import SMTP

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.startswith("refuse"):
                return "550 no such user"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            raw = envelope.original_content
            msg = email.message_from_bytes(raw, policy=email.policy.default)
            save(outdir, {
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "subject": str(msg["subject"]),
                "content_type": msg.get_content_type(),
                "charset": msg.get_content_charset(),
                "body": msg.get_content(),
                "tls": session.ssl is not None,
            })
            return "250 Message accepted"

    tls = None
    if cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(cert, key)

    class OldSMTP(SMTP):
        async def smtp_EHLO(self, hostname):
            await self.push("502 Command not implemented")

    class SlowByeSMTP(SMTP):
        async def smtp_QUIT(self, arg):
            await asyncio.sleep(3600)

    class Ctl(Controller):
        def factory(self):
            kind = OldSMTP if helo_only else SlowByeSMTP if slow_bye else SMTP
            return kind(self.handler, tls_context=tls, require_starttls=False, decode_data=False)

    import socket
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    ctl = Ctl(Handler(), hostname="127.0.0.1", port=port)
    ctl.start()
    print("PORT", port, flush=True)
    try:
        sys.stdin.read()
    finally:
        ctl.stop()


def web(outdir):
    class H(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", 0))
            body = self.rfile.read(length).decode("latin-1")
            fields = urllib.parse.parse_qs(body, keep_blank_values=True, encoding="cp1256")
            save(outdir, {
                "path": self.path,
                "body": body,
                "fields": fields,
                "cookie": self.headers.get("Cookie", ""),
                "agent": self.headers.get("User-Agent", ""),
            })
            if self.path.startswith("/Login.asp"):
                if fields.get("loginuserid") == ["bad"]:
                    self.send_response(403)
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Set-Cookie", "session=s1; Path=/")
                self.end_headers()
                self.wfile.write(b"welcome")
                return
            ok = ("session=s1" in self.headers.get("Cookie", "") and fields.get("mobilenumber") != ["000"]
                  and "REFUSE" not in fields.get("message", [""])[0])
            self.send_response(200)
            self.end_headers()
            self.wfile.write(b"Your message has been sent" if ok else b"Refused")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), H)
    print("PORT", server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    if sys.argv[1] == "smtp":
        smtp(sys.argv[2], *(sys.argv[3:5] if len(sys.argv) >= 5 else []))
    elif sys.argv[1] == "smtp-helo":
        smtp(sys.argv[2], helo_only=True)
    elif sys.argv[1] == "smtp-slow-bye":
        smtp(sys.argv[2], slow_bye=True)
    else:
        web(sys.argv[2])
