"""A WebSocket client (RFC 6455) on a plain socket, enough for a browser's remote protocol on 127.0.0.1: the
opening handshake, masked text frames out, and whole messages in, however the browser fragments them and
however large (a screenshot is megabytes of base64). Pings are answered; a close ends the connection."""

import base64
import hashlib
import os
import socket
import struct
import threading
from urllib.parse import urlsplit

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
CONTINUATION, TEXT, BINARY, CLOSE, PING, PONG = 0x0, 0x1, 0x2, 0x8, 0x9, 0xA


class ConnectionClosed(Exception):
    pass


class WebSocket:
    def __init__(self, url, timeout=10):
        parts = urlsplit(url)
        self.socket = socket.create_connection((parts.hostname, parts.port or 80), timeout)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sending = threading.Lock()
        self.pending = b""
        key = base64.b64encode(os.urandom(16)).decode()
        self.socket.sendall((f"GET {parts.path or '/'} HTTP/1.1\r\nHost: {parts.netloc}\r\nUpgrade: websocket\r\n"
                             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
                             ).encode())
        head = self.read_until(b"\r\n\r\n").decode("latin-1")
        status, *lines = head.split("\r\n")
        if " 101 " not in status + " ":
            raise ConnectionError(f"{url}: {status}")
        headers = {name.strip().lower(): value.strip() for name, _, value in (line.partition(":") for line in lines)}
        expected = base64.b64encode(hashlib.sha1((key + GUID).encode()).digest()).decode()
        if headers.get("sec-websocket-accept") != expected:
            raise ConnectionError(f"{url}: the server did not accept the key")
        # From here on, reads wait as long as the browser is quiet.
        self.socket.settimeout(None)

    def read_until(self, marker):
        while marker not in self.pending:
            self.pending += self.receive_some()
        head, _, self.pending = self.pending.partition(marker)
        return head

    def read_exactly(self, count):
        while len(self.pending) < count:
            self.pending += self.receive_some()
        data, self.pending = self.pending[:count], self.pending[count:]
        return data

    def receive_some(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise ConnectionClosed("the server closed the connection")
        return chunk

    def send_frame(self, opcode, payload):
        """One final frame; a client masks every frame it sends."""
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        mask = os.urandom(4)
        masked = (int.from_bytes(payload, "big") ^ int.from_bytes(mask * (length // 4 + 1), "big")
                  >> (8 * (4 - length % 4))).to_bytes(length, "big") if length else b""
        with self.sending:
            self.socket.sendall(header + mask + masked)

    def send(self, text):
        self.send_frame(TEXT, text.encode())

    def receive(self):
        """The next whole text or binary message (a str or bytes)."""
        opcode, parts = None, []
        while True:
            first, second = self.read_exactly(2)
            final, frame_opcode = first & 0x80, first & 0x0F
            length = second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self.read_exactly(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self.read_exactly(8))[0]
            mask = self.read_exactly(4) if second & 0x80 else None
            payload = self.read_exactly(length)
            if mask:
                payload = bytes(byte ^ mask[i % 4] for i, byte in enumerate(payload))
            if frame_opcode == PING:
                self.send_frame(PONG, payload)
                continue
            if frame_opcode == PONG:
                continue
            if frame_opcode == CLOSE:
                raise ConnectionClosed("the server closed the WebSocket")
            if frame_opcode != CONTINUATION:
                opcode = frame_opcode
            parts.append(payload)
            if final:
                message = b"".join(parts)
                return message.decode() if opcode == TEXT else message

    def close(self):
        try:
            self.send_frame(CLOSE, struct.pack("!H", 1000))
        except OSError:
            pass
        try:
            self.socket.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.socket.close()
