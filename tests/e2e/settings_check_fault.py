#!/usr/bin/python3
"""The program with a proxy set, when the check of whether its settings file is there fails.

The user set a proxy and a rate limit in an earlier run (settings.json holds them). The program is
started as a user starts it (see main_road.py and settings_read_fault.py: a fresh home folder, a
private X server, driven through the accessibility tree and real input), but with the C library's
check functions taken over (tests/support/failed_open, preloaded): access(), stat() and statx() of
settings.json fail with EIO ("Input/output error"), as on a failing disk, while its opens go
through. Such a check tells nothing about whether the file is there.

First every check fails, from the start on: the interface starts all the same, a link's
inspection is refused and the user is told why, with the file and the reason; nothing reaches the
media server. Then, started again, only the start's own check fails, once: the start writes
nothing over the file, and the inspection and the download that follow go through the proxy. In
both runs settings.json is left byte for byte as it was.

Usage: settings_check_fault.py <program> <failed-open library> [<pictures folder>]
"""
import errno
import json
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

import main_road
from main_road import Program, Screen, MediaServer, choose_and_add, downloaded, fail, inspect, make_clip, step, \
    wait_until
from settings_read_fault import RATE_LIMIT, CountingProxy, check_every_request_came_through

NOTICE = ("Your yt-dlp settings could not be read, so nothing was started without them. "
          "Try again, or restart Tavrane.")


def bytes_of(path):
    with open(path, "rb") as file:
        return file.read()


def logged():
    with open(main_road.program_log, encoding="utf-8", errors="replace") as log:
        return log.read()


def main(executable, failed_open_library, pictures=None):
    work = tempfile.mkdtemp(prefix="tavrane-settings-check-")
    home = os.path.join(work, "home")
    media = os.path.join(work, "media")
    os.makedirs(media)
    if pictures is not None:
        os.makedirs(pictures, exist_ok=True)
    data = os.path.join(home, ".local/share/KovraDownloader")
    os.makedirs(data, mode=0o700)
    main_road.program_log = os.path.join(data, "logs/app_log.txt")
    main_road.program_errors = os.path.join(work, "program-stderr.txt")
    make_clip(os.path.join(media, "clip.mp4"), 2, "320x240")
    server = MediaServer(media)
    proxy = CountingProxy()
    screen = Screen()

    # What the user set in an earlier run.
    settings_file = os.path.join(data, "settings.json")
    with open(settings_file, "w", encoding="utf-8") as file:
        json.dump({"ytdlp_settings": {"proxy": proxy.url(), "rateLimit": RATE_LIMIT}}, file, indent=2)
    os.chmod(settings_file, 0o600)
    stored = bytes_of(settings_file)

    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(("XDG_", "QT_", "APPDATA", "WAYLAND_"))
                   and not key.lower().endswith("_proxy")}
    environment.update({"HOME": home, "DISPLAY": screen.display, "QT_QPA_PLATFORM": "xcb",
                        "LD_PRELOAD": failed_open_library, "TAVRANE_FAILED_CHECK_PATH": settings_file,
                        "TAVRANE_FAILED_CHECK_ERRNO": str(errno.EIO)})
    os.environ["DISPLAY"] = screen.display
    subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
    program = None
    try:
        step("start with every check of settings.json failing")
        program = Program(executable, dict(environment, TAVRANE_FAILED_CHECK_LASTING="1"))
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Continue")

        step("inspect the clip: refused, and the user is told why")
        inspect(program, server.url("clip.mp4"))
        told = wait_until("the notice that nothing was started",
                          lambda: program.find(pyatspi.ROLE_ALERT, None, lambda node: NOTICE in node.name))
        screen.picture(pictures, "settings-check-refused")
        if "Cannot check settings.json: Input/output error" not in told.name:
            fail(f"the notice does not say which file could not be read, and why: {told.name!r}")
        if "Failed to initialize settings storage" not in logged():
            fail("the start's check of settings.json did not fail: the test no longer shows what it is for")
        if server.requests:
            fail(f"{len(server.requests)} requests went out without the user's options: {server.requests}")
        if bytes_of(settings_file) != stored:
            fail(f"settings.json was written over: {bytes_of(settings_file)!r}")
        program.quit()

        step("start again with the start's check of settings.json failing once")
        program = Program(executable, dict(environment, TAVRANE_FAILED_CHECK_NTH="1"))
        inspect(program, server.url("clip.mp4"))
        choose_and_add(program, "Unknown codec • MP4 + audio")
        wait_until("the clip in the download folder", lambda: downloaded(home, "clip"))
        if logged().count("Failed to initialize settings storage") != 2:
            fail("the start's check of settings.json did not fail again")
        if bytes_of(settings_file) != stored:
            fail(f"settings.json was written over: {bytes_of(settings_file)!r}")
        check_every_request_came_through(server, proxy)
        program.quit()
    finally:
        if program is not None and program.process.poll() is None:
            program.process.kill()
        screen.close()
        proxy.close()
        server.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
         os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None)
