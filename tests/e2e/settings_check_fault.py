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
import os
import sys

import pyatspi

import main_road
from main_road import choose_and_add, downloaded, fail, inspect, step, wait_until
from settings_read_fault import ProxiedSettingsWorld, check_every_request_came_through

NOTICE = ("Your yt-dlp settings could not be read, so nothing was started without them. "
          "Try again, or restart Tavrane.")


def bytes_of(path):
    with open(path, "rb") as file:
        return file.read()


def logged():
    with open(main_road.program_log, encoding="utf-8", errors="replace") as log:
        return log.read()


def main(executable, failed_open_library, pictures=None):
    if pictures is not None:
        os.makedirs(pictures, exist_ok=True)
    world = ProxiedSettingsWorld("tavrane-settings-check-", failed_open_library, lambda path: {
        "TAVRANE_FAILED_CHECK_PATH": path, "TAVRANE_FAILED_CHECK_ERRNO": str(errno.EIO)})
    server, screen, home, settings_file = world.server, world.screen, world.home, world.settings_file
    stored = bytes_of(settings_file)
    try:
        step("start with every check of settings.json failing")
        program = world.start(executable, {"TAVRANE_FAILED_CHECK_LASTING": "1"})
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
        program = world.start(executable, {"TAVRANE_FAILED_CHECK_NTH": "1"})
        inspect(program, server.url("clip.mp4"))
        choose_and_add(program, "Unknown codec • MP4 + audio")
        wait_until("the clip in the download folder", lambda: downloaded(home, "clip"))
        if logged().count("Failed to initialize settings storage") != 2:
            fail("the start's check of settings.json did not fail again")
        if bytes_of(settings_file) != stored:
            fail(f"settings.json was written over: {bytes_of(settings_file)!r}")
        check_every_request_came_through(server, world.proxy)
        program.quit()
    finally:
        world.close()

if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
         os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None)
