#!/usr/bin/env python3
"""Serves the web page on this machine only, for trying it out: the page itself and nothing
else of the build folder. Usage: serve.py PAGE PORT (0: any free port; the first line names
the address)."""
import http.server
import os
import sys


def main():
    page, port = sys.argv[1], int(sys.argv[2])
    name = '/' + os.path.basename(page)

    class PageOnly(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            path = self.path.split('?', 1)[0]
            if path == '/':
                self.send_response(302)
                self.send_header('Location', name)
                self.end_headers()
                return
            if path != name:
                self.send_error(404)
                return
            with open(page, 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Type', 'text/html; charset=utf-8')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    try:
        server = http.server.HTTPServer(('127.0.0.1', port), PageOnly)
    except OSError as error:
        print(f'filmview: cannot serve on 127.0.0.1:{port}: {error.strerror}', file=sys.stderr)
        return 1
    print(f'filmview: http://127.0.0.1:{server.server_port}{name}', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
