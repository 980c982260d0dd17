#!/usr/bin/python3
"""The program with a proxy set, when a read of its settings file fails once: nothing goes direct.

The user set a proxy and a rate limit in an earlier run (settings.json holds them). The program is
started as a user starts it (see main_road.py: a fresh home folder, a private X server, driven
through the accessibility tree and real input), but with the C library's open functions taken
over (tests/support/failed_open, preloaded): the first open of settings.json in the program, the
yt-dlp settings' load, fails with EMFILE ("Too many open files"), as when a busy program runs out
of descriptors at that moment. Then a clip served on 127.0.0.1 is inspected and downloaded. A proxy on
127.0.0.1 forwards what it is sent and names itself in each request ("Via"); the media server
notes every request it gets. Every one of them must have come through the proxy.

Usage: settings_read_fault.py <program> <failed-open library>
"""
import errno
import http.client
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse

import pyatspi

import main_road
from main_road import Program, Screen, MediaServer, choose_and_add, downloaded, fail, inspect, make_clip, step, \
    wait_until

PROXY_NAME = "1.1 tavrane-test-proxy"
RATE_LIMIT = "50M"  # far above what the clip needs
# Headers that concern one connection, never forwarded.
HOP_BY_HOP = {"connection", "keep-alive", "proxy-connection", "proxy-authorization", "te", "trailer",
              "transfer-encoding", "upgrade"}


class CountingProxy:
    """A plain HTTP proxy on 127.0.0.1: forwards each request it is sent, adding its name in "Via",
    and counts them."""

    def __init__(self):
        self.forwarded = 0
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                target = urllib.parse.urlsplit(self.path)
                if target.scheme != "http" or target.hostname != "127.0.0.1":
                    self.send_error(403)  # nothing leaves the machine
                    return
                proxy.forwarded += 1
                headers = {key: value for key, value in self.headers.items() if key.lower() not in HOP_BY_HOP}
                headers["Via"] = PROXY_NAME
                connection = http.client.HTTPConnection(target.hostname, target.port)
                try:
                    connection.request("GET", target.path or "/", headers=headers)
                    answer = connection.getresponse()
                    self.send_response(answer.status)
                    for key, value in answer.getheaders():
                        if key.lower() not in HOP_BY_HOP:
                            self.send_header(key, value)
                    self.send_header("Connection", "close")
                    self.end_headers()
                    while chunk := answer.read(64 * 1024):
                        self.wfile.write(chunk)
                except (BrokenPipeError, ConnectionResetError):
                    pass
                finally:
                    connection.close()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}"

    def close(self):
        self.httpd.shutdown()


def check_every_request_came_through(server, proxy):
    """Fails unless the media server got requests and every one came through the proxy."""
    direct = [path for path, via in server.requests if via != PROXY_NAME]
    if direct:
        fail(f"{len(direct)} of {len(server.requests)} requests went direct, past the proxy: {direct}")
    if not server.requests or proxy.forwarded != len(server.requests):
        fail(f"the proxy forwarded {proxy.forwarded} requests, the server got {len(server.requests)}")
    print(f"{len(server.requests)} of {len(server.requests)} requests came through the proxy")


class ProxiedSettingsWorld:
    """A fresh home whose settings.json sends yt-dlp through a counting proxy, a media server with
    one clip, and a screen with accessibility on. The program starts there with the C library's
    open and check functions taken over (`fault` gives the environment that arms them for the
    settings file); `close` ends the program, if it still runs, and everything else."""

    def __init__(self, prefix, failed_open_library, fault):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.work, "home")
        media = os.path.join(self.work, "media")
        os.makedirs(media)
        data = os.path.join(self.home, ".local/share/KovraDownloader")
        os.makedirs(data, mode=0o700)
        main_road.program_log = os.path.join(data, "logs/app_log.txt")
        main_road.program_errors = os.path.join(self.work, "program-stderr.txt")
        make_clip(os.path.join(media, "clip.mp4"), 2, "320x240")
        self.server = MediaServer(media)
        self.proxy = CountingProxy()
        self.screen = Screen()
        self.program = None

        # What the user set in an earlier run.
        self.settings_file = os.path.join(data, "settings.json")
        with open(self.settings_file, "w", encoding="utf-8") as file:
            json.dump({"ytdlp_settings": {"proxy": self.proxy.url(), "rateLimit": RATE_LIMIT}}, file, indent=2)
        os.chmod(self.settings_file, 0o600)

        self.environment = {key: value for key, value in os.environ.items()
                            if not key.startswith(("XDG_", "QT_", "APPDATA", "WAYLAND_"))
                            and not key.lower().endswith("_proxy")}
        self.environment.update({"HOME": self.home, "DISPLAY": self.screen.display, "QT_QPA_PLATFORM": "xcb",
                                 "LD_PRELOAD": failed_open_library})
        self.environment.update(fault(self.settings_file))
        os.environ["DISPLAY"] = self.screen.display
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)

    def start(self, executable, more_environment=None):
        self.program = Program(executable, dict(self.environment, **(more_environment or {})))
        return self.program

    def close(self):
        if self.program is not None and self.program.process.poll() is None:
            self.program.process.kill()
        self.screen.close()
        self.proxy.close()
        self.server.close()
        shutil.rmtree(self.work, ignore_errors=True)


def main(executable, failed_open_library):
    world = ProxiedSettingsWorld("tavrane-settings-fault-", failed_open_library, lambda path: {
        "TAVRANE_FAILED_OPEN_PATH": path, "TAVRANE_FAILED_OPEN_NTH": "1",
        "TAVRANE_FAILED_OPEN_ERRNO": str(errno.EMFILE)})
    try:
        step("start with the first read of settings.json failing")
        program = world.start(executable)
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Continue")

        step("inspect the clip and add it")
        inspect(program, world.server.url("clip.mp4"))
        choose_and_add(program, "Unknown codec • MP4 + audio")
        wait_until("the clip in the download folder", lambda: downloaded(world.home, "clip"))

        with open(main_road.program_log, encoding="utf-8", errors="replace") as log:
            logged = log.read()
        if "Failed to load yt-dlp settings" not in logged:
            fail("the read of settings.json did not fail: the test no longer shows what it is for")
        check_every_request_came_through(world.server, world.proxy)
        program.quit()
    finally:
        world.close()

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
