"""A display that speaks just enough of the X protocol for a client to connect: one screen of
true colour, no extension at all (as some old VNC servers lack the keyboard extension), and
to every request that expects a reply, a reply of zeros."""

import contextlib
import socket
import struct
import threading

# The core requests that have a reply, by major opcode.
WITH_REPLY = {3, 14, 15, 16, 17, 20, 21, 23, 26, 31, 38, 39, 40, 43, 44, 47, 48, 49, 50, 52, 73,
              83, 84, 85, 86, 87, 91, 92, 97, 98, 99, 101, 103, 106, 108, 110, 116, 117, 118, 119}
ROOT, COLORMAP, VISUAL = 0x100, 0x101, 0x21


def _setup_reply():
    vendor = b"fake".ljust(4, b"\0")
    formats = struct.pack("<BBB5x", 24, 32, 32)
    visual = struct.pack("<IBBHIII4x", VISUAL, 4, 8, 256, 0xFF0000, 0x00FF00, 0x0000FF)  # TrueColor
    depth = struct.pack("<BxH4x", 24, 1) + visual
    screen = struct.pack("<IIIIIHHHHHHIBBBB", ROOT, COLORMAP, 0xFFFFFF, 0, 0, 800, 600, 200, 150,
                         1, 1, VISUAL, 0, 0, 24, 1) + depth
    body = struct.pack("<IIIIHHBBBBBBBB4x", 1, 0x200000, 0x1FFFFF, 0, len(vendor), 0xFFFF, 1, 1,
                       0, 0, 32, 32, 8, 255) + vendor + formats + screen
    return struct.pack("<BxHHH", 1, 11, 0, len(body) // 4) + body


def _read(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def _serve(connection):
    with connection:
        try:
            head = _read(connection, 12)
            name_length, data_length = struct.unpack("<HH", head[6:10])
            _read(connection, -name_length % 4 + name_length + -data_length % 4 + data_length)
            connection.sendall(_setup_reply())
            sequence = 0
            while True:
                opcode, _, length = struct.unpack("<BBH", _read(connection, 4))
                _read(connection, max(length, 1) * 4 - 4)
                sequence = (sequence + 1) & 0xFFFF
                if opcode in WITH_REPLY:
                    connection.sendall(struct.pack("<BxHI24x", 1, sequence, 0))
        except (EOFError, OSError):
            pass


@contextlib.contextmanager
def display_without_extensions(address):
    """Serves each client at the Unix socket `address` until the block ends."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(address)
    server.listen(8)

    def accept():
        while True:
            try:
                connection, _ = server.accept()
            except OSError:
                return
            threading.Thread(target=_serve, args=(connection,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    try:
        yield
    finally:
        server.shutdown(socket.SHUT_RDWR)
        server.close()
