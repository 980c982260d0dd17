#!/usr/bin/python3
"""The program as a user gets it, driven from its first screen to a downloaded file.

Starts the built program with a fresh home folder on a private X server (Xvfb), under the session
bus this test runs in (dbus-run-session), on the PATH the test itself was given, and drives it as
a person would: the accessibility tree (AT-SPI) finds the controls by their role and name and
tells where they are on screen, and real input events (xdotool) click and type. It does not use
AT-SPI's actions, so it works whether or not the controls answer them.

The road: the first-run language screen, "Continue", a link to a clip served on 127.0.0.1 typed
into "Media link", "Inspect formats", the clip's format row chosen by its visible title, "Add";
the file found in the download folder with a video and an audio stream (ffprobe). Then a slow
download, cancelled from the Downloads page (the server holds it until the cancel is shown) and
retried to its end. Then a third download is under way (the server holds it) when the program is
closed; started again, the program files the two finished downloads as ready and the one the
close ended as failed, under Attention.

Usage: main_road.py <program> [<pictures folder>]
Prints the times from "Inspect formats" to the format chooser and from "Add" to the file. With a
pictures folder, it saves what the screen shows at each stop of the road there ("road-*.png"),
for people to look at.
"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

# How many times its idle-machine length any limit below may take (the tests' one factor for a
# loaded machine, TAVRANE_TEST_PATIENCE of tests/CMakeLists.txt).
PATIENCE = float(os.environ.get("TAVRANE_TEST_PATIENCE", "1"))
STEP_LIMIT = 20 * PATIENCE  # seconds any one step may take
# The part of a held clip sent before it waits to be released: less than the whole, whatever the
# encoder makes of the clip (an 8 s clip is about 125 KB), so that its download cannot end early.
SLOW_HEAD_SHARE = 4


# The program being driven, its log and what it wrote to stderr: a failure tells what it showed,
# logged and wrote last.
shown_program = None
program_log = None
program_errors = None


def fail(message):
    global shown_program
    print("FAILED: " + message, flush=True)
    if shown_program is not None:
        print("On screen:\n" + shown_program.describe(), flush=True)
        shown_program = None
    if program_log is not None and os.path.exists(program_log):
        with open(program_log, encoding="utf-8", errors="replace") as log:
            print("The program's log ends:\n" + "".join(log.readlines()[-40:]), flush=True)
    if program_errors is not None and os.path.exists(program_errors):
        with open(program_errors, encoding="utf-8", errors="replace") as errors:
            print("The program's standard error ends:\n" + "".join(errors.readlines()[-40:]), flush=True)
    raise SystemExit(1)


def step(message):
    print("- " + message, flush=True)


def wait_until(what, probe, limit=STEP_LIMIT, pause=0.2):
    deadline = time.monotonic() + limit
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(pause)


# --- the media and its server ---------------------------------------------------------------

def make_clip(path, seconds, size):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", f"testsrc=size={size}:rate=25",
                    "-f", "lavfi", "-i", "sine=frequency=440",
                    "-t", str(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                    "-movflags", "+faststart", path], check=True)


class MediaServer:
    """Serves the clips on 127.0.0.1. "/slow.mp4" sends its first bytes and then holds the rest
    back until `release` is set, so that a download of it stays under way until the test lets it
    go; "/held.mp4" holds the rest back until the server closes. Each request is noted in
    `requests` as (path, its "Via" header or None): a proxy names itself there."""

    def __init__(self, folder):
        self.folder = folder
        self.release = threading.Event()
        self.closing = threading.Event()
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests.append((self.path, self.headers.get("Via")))
                name = self.path.lstrip("/")
                path = os.path.join(server.folder, name)
                if "/" in name or not os.path.isfile(path):
                    self.send_error(404)
                    return
                with open(path, "rb") as file:
                    body = file.read()
                self.send_response(200)
                self.send_header("Content-Type", "video/mp4")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                held_until = {"slow.mp4": server.release, "held.mp4": server.closing}.get(name)
                try:
                    if held_until is not None and not held_until.is_set():
                        head = len(body) // SLOW_HEAD_SHARE
                        self.wfile.write(body[:head])
                        self.wfile.flush()
                        held_until.wait(4 * STEP_LIMIT)
                        self.wfile.write(body[head:])
                    else:
                        self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, name):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/{name}"

    def close(self):
        self.release.set()
        self.closing.set()
        self.httpd.shutdown()


# --- the screen, the program and its accessibility tree -----------------------------------------

class Screen:
    """A private X server."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24",
                                        "-nolisten", "tcp"], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.display = ":" + number

    def picture(self, folder, name):
        """Saves what the screen shows as <folder>/road-<name>.png, when a folder is given."""
        if folder is None:
            return
        path = os.path.join(folder, f"road-{name}.png")
        taken = subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "x11grab",
                                "-i", self.display, "-frames:v", "1", path], stdin=subprocess.DEVNULL)
        if taken.returncode != 0:
            fail(f"could not save the picture {path}")

    def close(self):
        self.server.terminate()
        self.server.wait()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


class Program:
    """One run of the program and its part of the accessibility tree."""

    def __init__(self, executable, environment):
        with open(program_errors, "w") as errors:
            self.process = subprocess.Popen([executable], env=environment, stdout=subprocess.DEVNULL, stderr=errors)
        self.app = wait_until("the program in the accessibility tree", self._find_app)
        global shown_program
        shown_program = self

    def _find_app(self):
        if self.process.poll() is not None:
            fail(f"the program ended with exit code {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def nodes(self):
        """Every node of the program's tree that is on screen, as (node, role, name)."""
        found = []
        pending = [self.app]
        while pending:
            node = pending.pop()
            try:
                children = [node.getChildAtIndex(i) for i in range(node.childCount)]
                showing = node.getState().contains(pyatspi.STATE_SHOWING)
                role = node.getRole()
                name = node.name
            except Exception:
                continue  # a node that went away while it was read
            if node is not self.app and not showing:
                continue
            found.append((node, role, name))
            pending.extend(child for child in children if child is not None)
        return found

    def describe(self):
        return "\n".join(f"  {pyatspi.Role(role)} {name!r} {text_of(node)!r}" for node, role, name in self.nodes())

    def find(self, role, name=None, where=None):
        for node, node_role, node_name in self.nodes():
            try:
                if ((role is None or node_role == role) and (name is None or node_name == name)
                        and (where is None or where(node))):
                    return node
            except Exception:
                continue  # gone while it was looked at
        return None

    def wait_for(self, role, name, where=None, limit=STEP_LIMIT):
        return wait_until(f"{name!r}", lambda: self.find(role, name, where), limit)

    def click(self, node):
        # A person clicks once what they aim at has stopped moving: a page sliding in (slower on a
        # busy machine) would take the click somewhere else.
        def settled():
            first = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            time.sleep(0.15)
            second = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            same = (first.x, first.y, first.width, first.height) == (second.x, second.y, second.width, second.height)
            return second if same else None
        extents = wait_until(f"{node.name!r} in place", settled, pause=0)
        if extents.width <= 0 or extents.height <= 0:
            fail(f"{node.name!r} has no place on screen")
        xdotool("mousemove", "--sync", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2),
                "click", "1")

    def press(self, role, name, where=None):
        self.click(self.wait_for(role, name, where))

    def quit(self):
        """Closes the window as a user does and waits for the program to end."""
        self.press(pyatspi.ROLE_PUSH_BUTTON, "Close")
        # Asked how to close the first time: "Exit".
        deadline = time.monotonic() + STEP_LIMIT
        while self.process.poll() is None and time.monotonic() < deadline:
            exit_button = self.find(pyatspi.ROLE_PUSH_BUTTON, "Exit")
            if exit_button is not None:
                self.click(exit_button)
                break
            time.sleep(0.2)
        try:
            code = self.process.wait(STEP_LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the program did not end after Exit")
        if code != 0:
            fail(f"the program ended with exit code {code}")


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return ""


def wait_for_state(node, state, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        try:
            if node.getState().contains(state):
                return True
        except Exception:
            pass
        time.sleep(0.1)
    return False


def checked(node):
    try:
        return node.getState().contains(pyatspi.STATE_CHECKED)
    except Exception:
        return False


# --- what is checked of the files -----------------------------------------------------------------

def downloaded(home, stem):
    """The finished file of the clip `stem` in the download folder, once yt-dlp has moved it there."""
    root = os.path.join(home, "Downloads")
    for folder, folders, files in os.walk(root):
        folders[:] = [f for f in folders if f != "temp"]
        for name in files:
            if name.startswith(stem + " [") and name.endswith(".mp4"):
                return os.path.join(folder, name)
    return None


def streams_of(path):
    result = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name", "-of", "json",
                             path], check=True, capture_output=True, text=True)
    return sorted((s["codec_type"], s["codec_name"]) for s in json.loads(result.stdout)["streams"])


# --- the road -------------------------------------------------------------------------------------

def inspect(program, link):
    if program.find(pyatspi.ROLE_TEXT, "Media link") is None:
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Home")
    field = program.wait_for(pyatspi.ROLE_TEXT, "Media link")
    # A banner that has just slid in may take the first click, as it would a person's: click
    # again until the field has the keyboard, as they would.
    for _ in range(5):
        program.click(field)
        if wait_for_state(field, pyatspi.STATE_FOCUSED, 2 * PATIENCE):
            break
    xdotool("key", "--clearmodifiers", "ctrl+a")
    xdotool("type", "--delay", "20", "--", link)
    wait_until("the link in the field", lambda: text_of(field) == link, limit=10 * PATIENCE)
    program.press(pyatspi.ROLE_PUSH_BUTTON, "Inspect formats")
    return time.monotonic()


def shown_text(node, role, name):
    """What a text on screen shows: its text, or the name it is told by where it offers none."""
    if role not in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
        return None
    return text_of(node) or name


def format_title(program, title):
    """The text on screen that shows the format row's title `title`, as the user reads it."""
    nodes = program.nodes()
    rows = [node for node, role, name in nodes
            if name == title and role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX)]
    for node, role, name in nodes:
        if shown_text(node, role, name) == title and any(node != row and inside(node, row) for row in rows):
            return node
    return None


def inside(node, outer):
    try:
        while node is not None:
            if node == outer:
                return True
            node = node.parent
    except Exception:
        pass
    return False


def status_of(program, name):
    """The status the download card `name` in the library shows ("Ready", "Cancelled", ...), as
    assistive technology reads it with the card."""
    card = program.find(pyatspi.ROLE_PUSH_BUTTON, name)
    try:
        return card.description.split(" · ")[0] if card is not None else None
    except Exception:
        return None  # gone while it was read


def choose_and_add(program, title):
    # The row is found and clicked by the title it shows, as a person finds it.
    row = wait_until(f"the format row showing {title!r}", lambda: format_title(program, title))
    chooser_shown = time.monotonic()
    box = program.find(pyatspi.ROLE_CHECK_BOX, title)
    if box is None or not checked(box):
        program.click(row)
        wait_until("the format chosen", lambda: (lambda b: b is not None and checked(b))(
            program.find(pyatspi.ROLE_CHECK_BOX, title)), limit=10 * PATIENCE)
    program.press(pyatspi.ROLE_PUSH_BUTTON, "Add 1 output")
    return chooser_shown, time.monotonic()


def main(executable, pictures=None):
    work = tempfile.mkdtemp(prefix="tavrane-road-")
    home = os.path.join(work, "home")
    media = os.path.join(work, "media")
    os.makedirs(home)
    os.makedirs(media)
    if pictures is not None:
        os.makedirs(pictures, exist_ok=True)
    global program_log, program_errors
    program_log = os.path.join(home, ".local/share/KovraDownloader/logs/app_log.txt")
    program_errors = os.path.join(work, "program-stderr.txt")
    make_clip(os.path.join(media, "clip.mp4"), 2, "320x240")
    make_clip(os.path.join(media, "slow.mp4"), 8, "640x360")
    make_clip(os.path.join(media, "held.mp4"), 8, "640x360")
    server = MediaServer(media)
    screen = Screen()

    # A user's fresh account on this machine: their own home folder, no data of an earlier run,
    # the PATH they have; the desktop tells applications that assistive technology is on, as a
    # screen reader's start does. The clips are served on 127.0.0.1, so a proxy from the
    # developer's shell would only take the program's requests (and yt-dlp's) away from them.
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith(("XDG_", "QT_", "APPDATA", "WAYLAND_"))
                   and not key.lower().endswith("_proxy")}
    environment.update({"HOME": home, "DISPLAY": screen.display, "QT_QPA_PLATFORM": "xcb"})
    os.environ["DISPLAY"] = screen.display
    subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
    programs = []
    try:
        step("first start: the language screen")
        program = Program(executable, environment)
        programs.append(program)
        program.wait_for(pyatspi.ROLE_PUSH_BUTTON, "Continue")
        screen.picture(pictures, "1-language")
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Continue")

        step("inspect the clip and add it")
        pressed = inspect(program, server.url("clip.mp4"))
        title = "Unknown codec • MP4 + audio"  # a direct file: yt-dlp names no codec
        chooser_shown, added = choose_and_add(program, title)
        clip = wait_until("the clip in the download folder", lambda: downloaded(home, "clip"))
        screen.picture(pictures, "2-added")
        finished = time.monotonic()
        streams = streams_of(clip)
        if streams != [("audio", "aac"), ("video", "h264")]:
            fail(f"{clip} holds {streams}")
        print(f"timing: Inspect formats -> chooser {chooser_shown - pressed:.1f} s; Add -> file {finished - added:.1f} s")

        step("a slow download, cancelled and retried")
        inspect(program, server.url("slow.mp4"))
        choose_and_add(program, title)
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Downloads")
        wait_until("the slow download under way", lambda: status_of(program, "slow") == "Downloading")
        screen.picture(pictures, "3-downloading")
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Cancel")
        # The held clip goes on only once the cancel has landed, so the cancelled run cannot
        # finish the file itself.
        wait_until("the slow download cancelled", lambda: status_of(program, "slow") == "Cancelled")
        server.release.set()
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Retry")
        slow = wait_until("the slow clip in the download folder", lambda: downloaded(home, "slow"))
        if streams_of(slow) != [("audio", "aac"), ("video", "h264")]:
            fail(f"{slow} holds {streams_of(slow)}")

        step("a download under way when the program is closed")
        inspect(program, server.url("held.mp4"))
        choose_and_add(program, title)
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Downloads")
        wait_until("the held download under way", lambda: status_of(program, "held") == "Downloading")
        program.quit()

        step("second start: the finished downloads are ready, the one the close ended failed")
        # A new session on a new screen, as after logging in again. On a busy machine Xvfb has
        # been seen to accept the next program's connection once the first had gone and never
        # read it, with no other client connected: the program then waits inside XOpenDisplay.
        screen.close()
        screen = Screen()
        environment["DISPLAY"] = os.environ["DISPLAY"] = screen.display
        program = Program(executable, environment)
        programs.append(program)
        program.press(pyatspi.ROLE_PUSH_BUTTON, "Downloads")
        # Each filter shows few enough cards for all of them to be on screen.
        program.press(pyatspi.ROLE_CHECK_BOX, "Attention 1")
        program.wait_for(None, "held")
        wait_until("'held' shown as Failed", lambda: status_of(program, "held") == "Failed")
        screen.picture(pictures, "4-after-restart")
        program.press(pyatspi.ROLE_CHECK_BOX, "Ready 2")
        for name in ("clip", "slow"):
            program.wait_for(None, name)
            wait_until(f"{name!r} shown as Ready", lambda: status_of(program, name) == "Ready")
        program.quit()
    finally:
        for program in programs:
            if program.process.poll() is None:
                program.process.kill()
        screen.close()
        server.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else None)
