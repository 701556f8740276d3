#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1: each file's pre-compressed copy (.br, else .gz, made by
the build) to a browser that accepts it, with the right types for the page's files and a
revalidation on every load (the service worker keeps the copy that plays offline). It speaks
HTTP/1.1, so a browser keeps its connections open from one file to the next.

    serve.py [--port N] [--directory DIR] [--link KBITS:RTT_MS]

--link makes the server a slow phone network for the page's benchmark: every connection waits
one round trip before its first request is read (the handshake), every response one more
before its first byte, and the bytes of all responses share one link of KBITS kilobits a second,
sent in turn in small pieces.
"""
import argparse
import email.utils
import http.server
import os
import sys
import threading
import time

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


class Link:
    """One link shared by every response: a piece goes when the link is free, so responses sent
    at once share its rate."""
    PIECE = 4096

    def __init__(self, kbits, rtt_ms):
        self.rate = kbits * 1000 / 8  # bytes a second
        self.rtt = rtt_ms / 1000
        self.lock = threading.Lock()
        self.free = 0.0

    def send(self, out, data):
        for i in range(0, len(data), self.PIECE):
            piece = data[i:i + self.PIECE]
            with self.lock:
                start = max(time.monotonic(), self.free)
                self.free = start + len(piece) / self.rate
                done = self.free
            time.sleep(max(0.0, done - time.monotonic()))
            out.write(piece)


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in header.split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for p in params.split(';'):
            key, _, value = p.strip().partition('=')
            if key == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            codings.add(name.lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    # Connections stay open (every response carries its length): a page's later files skip the
    # handshake, as they do with any real server.
    protocol_version = 'HTTP/1.1'
    link = None

    def handle(self):
        if self.link:
            time.sleep(self.link.rtt)
        super().handle()

    def end_headers(self):
        if self.link:
            time.sleep(self.link.rtt)
        super().end_headers()

    def copyfile(self, source, outputfile):
        if not self.link:
            return super().copyfile(source, outputfile)
        self.link.send(outputfile, source.read())

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, 'index.html')
        base, ext = os.path.splitext(path)
        if ext in ('.br', '.gz') or not os.path.isfile(path):
            self.send_error(404, 'File not found')
            return None
        codings = accepted(self.headers.get('Accept-Encoding', ''))
        send, coding = path, None
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(path + suffix):
                send, coding = path + suffix, name
                break
        try:
            f = open(send, 'rb')
        except OSError:
            self.send_error(404, 'File not found')
            return None
        st = os.fstat(f.fileno())
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    f.close()
                    self.send_response(304)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Last-Modified', self.date_time_string(int(st.st_mtime)))
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        sys.stderr.write('%s %s\n' % (self.address_string(), fmt % args))


def main():
    parser = argparse.ArgumentParser(description='Serves the built page.')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--directory', default=os.getcwd())
    parser.add_argument('--link', help='KBITS:RTT_MS, a slow network to measure the page on')
    args = parser.parse_args()
    if args.link:
        try:
            kbits, rtt = (float(v) for v in args.link.split(':'))
            if kbits <= 0 or rtt < 0:
                raise ValueError
        except ValueError:
            parser.error('--link wants KBITS:RTT_MS, such as 1600:150')
        Handler.link = Link(kbits, rtt)
    directory = os.path.abspath(args.directory)

    def handler(*a, **kw):
        return Handler(*a, directory=directory, **kw)

    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    print('serving http://%s:%d/ from %s' % (args.bind, server.server_port, directory), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
