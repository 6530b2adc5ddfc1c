"""Driver of the end-to-end tests: runs verbantine.exe, notepad and the vbprobe helper under
Wine on the test display, presses keys with xdotool and reads back what Windows sees.

The test scripts call main(); it reads --exe, --probe and --artifacts and hands the remaining
arguments to unittest. Tests derive from E2ETestCase and use self.h, a Harness: each test
starts with no program or notepad running and without the program's per-user folders and
registry key; what it starts is ended after it; when it fails, a screenshot and notes about
the windows, message boxes and clipboard go into the artifacts folder.

A new script test_<topic>.py ends with `harness.main()` and is registered in CMakeLists.txt
with vb_add_e2e_test(e2e_<topic> test_<topic>.py). Some of its tests alone:
  VB_E2E_TESTS="Class.test_name ..." VB_BUILD_ROOT=... ./test.sh -R e2e_<topic>
"""

import argparse
import atexit
import contextlib
import functools
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

PROGRAM_TITLE = "String Selection Dialog Box"
NOTEPAD_TITLE = "Untitled - Notepad"
PROGRAM_REGISTRY_KEY = r"HKEY_CURRENT_USER\Software\Harrowind\Verbantine"

WM_NULL = 0x0000
WM_CLOSE = 0x0010
WM_COMMAND = 0x0111
WM_HOTKEY = 0x0312
WM_USER = 0x0400
WM_QUIT_PROGRAM = WM_USER + 7
IDHOT_OPEN_MAIN_WINDOW = 586

IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO = 1, 2, 3, 4, 5, 6, 7

# Set by main() from the command line.
CONFIG = None

# subTest's default message (a private sentinel of unittest).
_SUBTEST_DEFAULT = getattr(unittest.case, "_subtest_msg_sentinel", None)


def log(text):
    sys.stderr.write("[e2e %s] %s\n" % (time.strftime("%H:%M:%S"), text))
    sys.stderr.flush()


class Window:
    """A top-level window as vbprobe prints it (one record line)."""

    def __init__(self, fields):
        self.hwnd = int(fields.get("hwnd", "0"))
        self.pid = int(fields.get("pid", "0"))  # Windows process id
        self.visible = fields.get("visible") == "1"  # the WS_VISIBLE style bit
        self.foreground = fields.get("foreground") == "1"
        self.cls = fields.get("class", "")
        self.title = fields.get("title", "")
        self.focus_class = None  # foreground(): class of the window with the keyboard focus

    @staticmethod
    def parse(line):
        fields = {}
        for part in line.split("\t"):
            key, _, value = part.partition("=")
            fields[key] = value
        return Window(fields)

    def __repr__(self):
        return "Window(hwnd=%d pid=%d visible=%d foreground=%d class=%r title=%r)" % (
            self.hwnd, self.pid, self.visible, self.foreground, self.cls, self.title)


class MessageBox:
    """A visible dialog (class "#32770"): its window, static texts and buttons {id: text}."""

    def __init__(self, window):
        self.window = window
        self.texts = []
        self.buttons = {}

    @property
    def text(self):
        return "\n".join(self.texts)

    def __repr__(self):
        return "MessageBox(%r, texts=%r, buttons=%r)" % (self.window.title, self.texts,
                                                         self.buttons)


class Process:
    """A process the harness started: the Popen handle of `wine ...`, in a session of its own
    so that the Windows processes it starts (which Wine re-parents) can be ended with it."""

    def __init__(self, name, popen, log_path):
        self.name = name
        self.popen = popen
        self.log_path = log_path
        self.window = None  # Window, once known
        self.xid = None  # X window id, for notepad

    @property
    def running(self):
        return self.popen.poll() is None

    @property
    def returncode(self):
        return self.popen.returncode

    def wait(self, timeout):
        """The exit code, or None when the process still runs after timeout seconds."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def group_members(self):
        """Live (not zombie) processes of this process's group, Unix pids."""
        members = []
        for stat_path in glob.glob("/proc/[0-9]*/stat"):
            try:
                with open(stat_path) as f:
                    stat = f.read()
            except OSError:
                continue
            # pid (comm) state ppid pgrp ...; comm may hold blanks and parentheses.
            fields = stat[stat.rindex(")") + 2:].split()
            if fields[0] != "Z" and int(fields[2]) == self.popen.pid:
                members.append(int(stat_path.split("/")[2]))
        return members

    def kill_group(self, timeout=10):
        """Kills every process of the group and waits until they are gone. (Wine's own
        processes, the wineserver and explorer.exe, run in groups of their own.)"""
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(self.popen.pid, signal.SIGKILL)
        with contextlib.suppress(subprocess.TimeoutExpired):
            self.popen.wait(timeout=timeout)
        deadline = time.monotonic() + timeout
        while self.group_members() and time.monotonic() < deadline:
            time.sleep(0.05)


def wait_until(predicate, timeout, what, interval=0.05):
    """Polls predicate until it returns a true value, which is returned; fails the test with
    `what` after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def wait_for_value(read, expected, timeout, what, interval=0.05):
    """Polls read() until it returns expected, which is returned; fails the test with the last
    value read after timeout seconds."""
    last = [None]

    def matches():
        last[0] = read()
        return last[0] == expected

    try:
        wait_until(matches, timeout, what, interval=interval)
    except AssertionError:
        raise AssertionError("%s is %r, expected %r" % (what, last[0], expected))
    return last[0]


def read_settings(path):
    """An INI file as {section: {key: value}}, names lower-cased (Windows compares them
    without case). The file may be UTF-16 with a BOM, UTF-8 or ANSI."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xff\xfe") or data.startswith(b"\xfe\xff"):
        text = data.decode("utf-16")
    elif data.startswith(b"\xef\xbb\xbf"):
        text = data[3:].decode("utf-8")
    else:
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            text = data.decode("cp1252", errors="replace")
    sections = {}
    current = None
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1].strip().lower(), {})
            continue
        if current is not None and "=" in line:
            key, _, value = line.partition("=")
            current.setdefault(key.strip().lower(), value.strip())
    return sections


def write_settings(path, sections):
    """Writes {section: {key: value}} as an INI file in UTF-16 LE with a BOM, which the
    profile functions of Windows and Wine read as Unicode."""
    lines = []
    for section, keys in sections.items():
        lines.append("[%s]" % section)
        lines.extend("%s=%s" % (k, v) for k, v in keys.items())
        lines.append("")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le"))


def sqlite_tables(db_path):
    out = subprocess.run(["sqlite3", "-batch", "-readonly", db_path, ".tables"],
                         capture_output=True, text=True, timeout=30, check=True).stdout
    return set(out.split())


def sqlite_rows(db_path, sql):
    """The rows of a query as a list of dicts (the sqlite3 CLI in JSON mode)."""
    out = subprocess.run(["sqlite3", "-batch", "-readonly", "-json", db_path, sql],
                         capture_output=True, text=True, timeout=30, check=True).stdout
    return json.loads(out) if out.strip() else []


class Harness:
    """Everything one test does with Wine, the display and the program. Every process it
    starts is ended by cleanup()."""

    _user_folders = None  # (roaming, local) Unix paths, found once per run
    _keeper = None  # `vbprobe hold`, which keeps the wineserver up for the whole run

    def __init__(self, exe, probe, artifacts, test_id):
        for name in ("WINEPREFIX", "DISPLAY"):
            if not os.environ.get(name):
                raise RuntimeError("%s is not set: run the tests through test.sh" % name)
        self.exe = os.path.abspath(exe)
        self.probe = os.path.abspath(probe)
        self.artifacts = os.path.abspath(artifacts)
        self.test_id = test_id
        self.prefix = os.environ["WINEPREFIX"]
        self.processes = []
        self.log_paths = []  # output of the processes started, kept when a test fails
        self._evidence_count = 0
        self._drives = self._read_drives()
        os.makedirs(self.artifacts, exist_ok=True)
        self.check_display()
        self._keep_wine_up()

    def check_display(self):
        """Fails with a clear message when the X display does not answer or has no window
        manager (without one, activation and the X focus do not work)."""
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise RuntimeError("the X display %s does not answer: %s" % (
                os.environ["DISPLAY"], result.stderr.strip()))
        if "window id" not in result.stdout:
            raise RuntimeError("no window manager runs on the X display " +
                               os.environ["DISPLAY"])

    def _keep_wine_up(self):
        """The wineserver ends, taking the desktop and the clipboard's data with it, as soon as
        no Wine program runs (and each start then boots it again, 1 to 3 s). A `vbprobe hold`
        runs for the whole test run; it ends when its stdin closes, also when this script is
        killed."""
        keeper = Harness._keeper
        if keeper is not None and keeper.poll() is None:
            return
        # test.sh keeps one server and desktop on this display for the whole ctest run.
        if os.environ.get("VB_WINE_KEPT_UP") == "1":
            return
        # A wineserver that is still shutting down (or one started without this display, as by
        # a `wine reg` before the display was up) would give its desktop to every program
        # started now: wait until it is gone, so that the desktop is on this display.
        self._wait_for_wineserver_end()
        self._hide_wine_tray()
        keeper = subprocess.Popen(["wine", self.probe, "hold"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
        line = keeper.stdout.readline()
        if line.strip() != b"ready":
            keeper.kill()
            raise RuntimeError("vbprobe hold did not start: %r" % line)
        Harness._keeper = keeper

        def stop():
            with contextlib.suppress(OSError):
                keeper.stdin.close()
            try:
                keeper.wait(timeout=10)
            except subprocess.TimeoutExpired:
                keeper.kill()

        atexit.register(stop)

    def _wait_for_wineserver_end(self, timeout=30):
        try:
            subprocess.run(["wineserver", "-w"], stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            log("the wineserver still runs after %d s (a Wine program of someone else?)" %
                timeout)

    def _hide_wine_tray(self):
        """Wine shows tray icons in windows of its own, which take the focus when they appear
        (the notification area of Windows does not), so the tests run without them, as
        test.sh sets up; not in the user's set-up (user_setup.sh). Wine reads the setting when
        the desktop starts."""
        if os.environ.get("VB_E2E_USER_SETUP") == "1":
            return
        key = r"HKEY_CURRENT_USER\Software\Wine\X11 Driver"
        out = self.run_wine(["reg", "query", key, "/v", "ShowSystray"]).stdout
        if re.search(r"ShowSystray\s+REG_SZ\s+N\s*$", out, re.MULTILINE | re.IGNORECASE):
            return
        self.run_wine(["reg", "add", key, "/v", "ShowSystray", "/t", "REG_SZ", "/d", "N", "/f"])
        self._wait_for_wineserver_end()

    # ---- paths ----

    def _read_drives(self):
        drives = {}
        for link in glob.glob(os.path.join(self.prefix, "dosdevices", "?:")):
            drives[os.path.basename(link)[0].upper()] = os.path.realpath(link)
        if not drives:
            raise RuntimeError("no drives in %s/dosdevices" % self.prefix)
        return drives

    def to_windows(self, unix_path):
        """The Windows path of a Unix path, through the prefix's drive links (what
        `winepath -w` gives, without starting a process)."""
        path = os.path.realpath(unix_path)
        best = None
        for letter, target in self._drives.items():
            if path == target or path.startswith(target.rstrip("/") + "/"):
                if best is None or len(target) > len(self._drives[best]):
                    best = letter
        if best is None:
            raise ValueError("no drive holds " + path)
        rest = os.path.relpath(path, self._drives[best])
        rest = "" if rest == "." else rest.replace("/", "\\")
        return "%s:\\%s" % (best, rest)

    def to_unix(self, windows_path):
        match = re.match(r"^([A-Za-z]):[\\/]?(.*)$", windows_path)
        if not match or match.group(1).upper() not in self._drives:
            raise ValueError("not a path on a drive of the prefix: " + windows_path)
        rest = match.group(2).replace("\\", "/")
        return os.path.join(self._drives[match.group(1).upper()], rest) if rest else \
            self._drives[match.group(1).upper()]

    def _find_user_folders(self):
        if Harness._user_folders:
            return Harness._user_folders
        folders = None
        try:
            out = self.run_wine(["cmd", "/c", "echo %APPDATA%&echo %LOCALAPPDATA%"], timeout=60)
            lines = [l.strip() for l in out.stdout.splitlines() if l.strip()]
            if len(lines) == 2 and "%" not in out.stdout:
                folders = (self.to_unix(lines[0]), self.to_unix(lines[1]))
        except (subprocess.SubprocessError, ValueError) as e:
            log("cmd /c echo %%APPDATA%% failed: %s" % e)
        if not folders:
            users = [d for d in glob.glob(os.path.join(self.prefix, "drive_c/users/*/AppData"))
                     if not d.split("/")[-2].lower() == "public"]
            if len(users) != 1:
                raise RuntimeError("cannot tell the Wine user's AppData folder: %r" % users)
            folders = (os.path.join(users[0], "Roaming"), os.path.join(users[0], "Local"))
        Harness._user_folders = folders
        return folders

    @property
    def roaming_dir(self):
        """AppData\\Roaming of the Wine user (Unix path)."""
        return self._find_user_folders()[0]

    @property
    def local_dir(self):
        """AppData\\Local of the Wine user (Unix path)."""
        return self._find_user_folders()[1]

    @property
    def program_roaming_dir(self):
        return os.path.join(self.roaming_dir, "Verbantine")

    @property
    def program_local_dir(self):
        return os.path.join(self.local_dir, "Verbantine")

    @property
    def settings_file(self):
        return os.path.join(self.program_roaming_dir, "verbantine.cfg")

    @property
    def common_db(self):
        return os.path.join(self.program_roaming_dir, "Common.db")

    @property
    def local_db(self):
        return os.path.join(self.program_roaming_dir, "Local.db")

    @property
    def cache_dir(self):
        return os.path.join(self.program_local_dir, "Cache")

    @property
    def demo_db(self):
        return os.path.join(os.path.dirname(self.exe), "DemoDB.db")

    def artifact_path(self, suffix):
        safe = re.sub(r"[^A-Za-z0-9_.-]+", "_", self.test_id)
        return os.path.join(self.artifacts, safe + suffix)

    # ---- processes ----

    def run_wine(self, args, timeout=30):
        """Runs `wine args...` to its end and returns the CompletedProcess (text is UTF-8)."""
        return subprocess.run(["wine"] + list(args), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, encoding="utf-8",
                              errors="replace")

    def spawn(self, name, argv, cwd=None):
        """Starts a process in a session of its own, output into a log file of the artifacts
        folder, and keeps it for cleanup()."""
        log_path = self.artifact_path("-%s-%d.log" % (name, len(self.log_paths)))
        with open(log_path, "wb") as out:
            popen = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out,
                                     stderr=subprocess.STDOUT, cwd=cwd, start_new_session=True)
        process = Process(name, popen, log_path)
        self.processes.append(process)
        self.log_paths.append(log_path)
        log("started %s (pid %d): %s" % (name, popen.pid, " ".join(argv)))
        return process

    def cleanup(self):
        """Ends every process this harness started: the program through WM_QUIT_PROGRAM
        first, everything else (and what is left) by killing its process group."""
        for process in reversed(self.processes):
            if process.name == "verbantine" and process.running and process.window:
                self.probe_run("post", PROGRAM_TITLE, str(WM_QUIT_PROGRAM), "0", "0")
                process.wait(5)
            process.kill_group()
        self.processes = []

    # ---- vbprobe ----

    def wine_processes(self, *words):
        """Unix pids of the processes of this Wine prefix whose command line holds every word."""
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    cmdline = f.read().replace(b"\0", b" ").decode("utf-8", errors="replace")
                with open("/proc/%s/environ" % entry, "rb") as f:
                    environ = f.read().split(b"\0")
                with open("/proc/%s/stat" % entry) as f:
                    state = f.read().rpartition(")")[2].split()[0]
            except OSError:
                continue
            if state == "Z" or ("WINEPREFIX=" + self.prefix).encode() not in environ:
                continue
            if all(w.lower() in cmdline.lower() for w in words):
                pids.append(int(entry))
        return pids

    def probe_run(self, *args, timeout=60):
        """Runs vbprobe with the arguments; returns (exit code, stdout as text)."""
        result = subprocess.run(["wine", self.probe] + [str(a) for a in args],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        return result.returncode, result.stdout.decode("utf-8", errors="replace")

    def _probe_windows(self, *args, timeout=60):
        rc, out = self.probe_run(*args, timeout=timeout)
        return rc, [Window.parse(l) for l in out.splitlines() if l.startswith("hwnd=")]

    def find_window(self, title):
        """The first top-level window with the exact title (hidden ones too), or None."""
        rc, windows = self._probe_windows("find-window", title)
        return windows[0] if rc == 0 and windows else None

    def windows(self, title=None):
        """Every top-level window (with the exact title), hidden ones too, in z-order."""
        _, windows = self._probe_windows("windows", *([title] if title else []))
        return windows

    def wait_window(self, title, timeout=15):
        rc, windows = self._probe_windows("wait-window", title, int(timeout * 1000),
                                          timeout=timeout + 30)
        if rc != 0 or not windows:
            raise AssertionError("no window titled %r after %.1f s" % (title, timeout))
        return windows[0]

    def wait_gone(self, title, timeout=15):
        rc, _ = self.probe_run("wait-gone", title, int(timeout * 1000), timeout=timeout + 30)
        if rc != 0:
            raise AssertionError("window titled %r still there after %.1f s" % (title, timeout))

    def foreground(self):
        """The foreground window, with focus_class set to the class of its focus window."""
        rc, out = self.probe_run("foreground")
        window = None
        for line in out.splitlines():
            if line.startswith("hwnd="):
                window = Window.parse(line)
            elif line.startswith("focus=") and window:
                window.focus_class = Window.parse(line.replace("focus=", "hwnd=", 1)).cls
        return window

    def post(self, title, msg, wparam=0, lparam=0):
        rc, _ = self.probe_run("post", title, msg, wparam, lparam)
        if rc != 0:
            raise AssertionError("PostMessage(%r, %d) failed" % (title, msg))

    def send(self, title, msg, wparam=0, lparam=0):
        """SendMessage (with a 10 s timeout); the result, or None when it failed."""
        rc, out = self.probe_run("send", title, msg, wparam, lparam)
        return int(out.strip()) if rc == 0 else None

    def terminate(self, title):
        """Ends the processes that own a window with this title (leftovers of an earlier test
        that was killed)."""
        self.probe_run("terminate", title)

    def terminate_class(self, cls):
        self.probe_run("terminate-class", cls)

    # ---- message boxes ----

    def _parse_dialogs(self, out):
        boxes = []
        for line in out.splitlines():
            if line.startswith("hwnd="):
                boxes.append(MessageBox(Window.parse(line)))
            elif line.startswith("text=") and boxes:
                boxes[-1].texts.append(line[len("text="):])
            elif line.startswith("button=") and boxes:
                button_id, _, text = line[len("button="):].partition("\t")
                boxes[-1].buttons[int(button_id)] = text
        return boxes

    def message_boxes(self, title=None):
        """Visible dialogs of class "#32770" (message boxes), optionally with an exact title."""
        _, out = self.probe_run("message-box", *([title] if title else []))
        return self._parse_dialogs(out)

    def wait_message_box(self, timeout=10, title=None):
        rc, out = self.probe_run("wait-msgbox", int(timeout * 1000),
                                 *([title] if title else []), timeout=timeout + 30)
        boxes = self._parse_dialogs(out)
        if rc != 0 or not boxes:
            raise AssertionError("no message box after %.1f s" % timeout)
        return boxes[0]

    def answer_message_box(self, button_id, title=None):
        """Presses the button (IDOK, IDYES, ...) of the first visible dialog that has it."""
        rc, _ = self.probe_run("msgbox-answer", button_id, *([title] if title else []))
        if rc != 0:
            raise AssertionError("no visible dialog with the button %d" % button_id)

    # ---- clipboard ----

    def clip_get(self):
        """CF_UNICODETEXT of the clipboard, or None when there is none."""
        rc, out = self.probe_run("clip-get")
        return out if rc == 0 else None

    def clip_set(self, text):
        rc, _ = self.probe_run("clip-set", text)
        if rc != 0:
            raise AssertionError("setting the clipboard failed")

    def clip_set_file(self, path):
        """Puts the text of a UTF-8 file on the clipboard (for texts too long for a command
        line)."""
        rc, _ = self.probe_run("clip-set-file", self.to_windows(path))
        if rc != 0:
            raise AssertionError("setting the clipboard from %s failed" % path)

    def clip_clear(self):
        rc, _ = self.probe_run("clip-clear")
        if rc != 0:
            raise AssertionError("emptying the clipboard failed")

    def clip_formats(self):
        """[(id, name)] of the formats on the clipboard, in their order."""
        _, out = self.probe_run("clip-formats")
        formats = []
        for line in out.splitlines():
            format_id, _, name = line.partition("\t")
            if format_id.isdigit():
                formats.append((int(format_id), name))
        return formats

    # ---- X: focus and keys ----

    def xdotool(self, *args, timeout=30):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)),
                                                            result.stderr.strip()))
        return result.stdout

    def x_windows(self, title):
        """X ids of the mapped windows with exactly this title."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                 "^%s$" % re.escape(title)], capture_output=True, text=True,
                                timeout=30)
        return [int(x) for x in result.stdout.split()]

    def x_window_pid(self, xid):
        """The Unix pid Wine put into _NET_WM_PID of an X window, or None."""
        out = subprocess.run(["xprop", "-id", str(xid), "_NET_WM_PID"], capture_output=True,
                             text=True, timeout=30).stdout
        match = re.search(r"=\s*(\d+)", out)
        return int(match.group(1)) if match else None

    def focus_x_window(self, xid, hwnd=None, timeout=10):
        """Gives an X window the X focus (Wine's windows are not managed by the window manager
        in the tests, so no activation request goes through it); with hwnd, waits until Windows
        also reports it as the foreground window."""
        self.xdotool("windowraise", xid)
        self.xdotool("windowfocus", "--sync", xid)
        if hwnd is not None:
            wait_until(lambda: (self.foreground() or Window({})).hwnd == hwnd, timeout,
                       "window %d to become the foreground window" % hwnd)

    def key(self, *keys):
        """Presses key combinations (xdotool names: "ctrl+u", "Return", "BackSpace") on the
        window with the X focus."""
        self.xdotool("key", "--delay", 30, *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, "--", text)

    # ---- notepad ----

    def start_notepad(self, timeout=20):
        """Starts Wine's notepad, waits for its window and gives it the focus. Returns the
        Process, with .window (Windows) and .xid (X) set."""
        process = self.spawn("notepad", ["wine", "notepad"])

        def mapped_window():
            for xid in self.x_windows(NOTEPAD_TITLE):
                pid = self.x_window_pid(xid)
                # `wine notepad` runs start.exe, which starts notepad.exe as another Unix
                # process of the same process group.
                with contextlib.suppress(ProcessLookupError, TypeError):
                    if os.getpgid(pid) == process.popen.pid:
                        return xid
            return None

        process.xid = wait_until(mapped_window, timeout, "notepad's X window")
        process.window = next((w for w in self.windows(NOTEPAD_TITLE) if w.cls == "Notepad"),
                              None)
        if process.window is None:
            raise AssertionError("notepad's X window exists but no Windows window of class "
                                 "Notepad")
        self.focus_x_window(process.xid, process.window.hwnd)
        return process

    def notepad_text(self):
        """The text of notepad's Edit control (line breaks as CR LF)."""
        rc, out = self.probe_run("notepad-text")
        if rc != 0:
            raise AssertionError("cannot read notepad's text")
        return out

    def child_text(self, title, cls):
        """The text of the first child window of the class in the window with the title."""
        rc, out = self.probe_run("child-text", title, cls)
        if rc != 0:
            raise AssertionError("cannot read the %s child of %r" % (cls, title))
        return out

    def wait_notepad_text(self, expected, timeout=10):
        """Polls notepad's text until it equals expected; returns it."""
        return wait_for_value(self.notepad_text, expected, timeout, "notepad's text",
                              interval=0.1)

    # ---- the program ----

    def reset_program_state(self):
        """Removes the program's per-user folders and its registry key, so that the program
        sees a first start."""
        for folder in (self.program_roaming_dir, self.program_local_dir):
            shutil.rmtree(folder, ignore_errors=True)
            if os.path.exists(folder):
                raise AssertionError("cannot remove " + folder)
        self.run_wine(["reg", "delete", PROGRAM_REGISTRY_KEY, "/f"])
        if self.run_wine(["reg", "query", PROGRAM_REGISTRY_KEY]).returncode == 0:
            raise AssertionError("cannot delete " + PROGRAM_REGISTRY_KEY)

    def end_leftovers(self):
        """Ends a program or notepad that an earlier, killed test left running."""
        if self.find_window(PROGRAM_TITLE):
            log("a program window is left over: ending it")
            self.probe_run("post", PROGRAM_TITLE, WM_QUIT_PROGRAM, 0, 0)
            rc, _ = self.probe_run("wait-gone", PROGRAM_TITLE, 5000)
            if rc != 0:
                self.terminate(PROGRAM_TITLE)
                self.wait_gone(PROGRAM_TITLE, 10)
        if any(w.cls == "Notepad" for w in self.windows()):
            log("a notepad is left over: ending it")
            self.terminate_class("Notepad")

    def skip_first_run_wizard(self):
        """Writes [Main] Wizard=2 into the settings file when it holds no Wizard key, so that
        the program starts without its first-run wizard (the file is made when missing)."""
        path = self.settings_file
        if not os.path.exists(path):
            write_settings(path, {"Main": {"Wizard": "2"}})
            return
        if "wizard" in read_settings(path).get("main", {}):
            return
        with open(path, "rb") as f:
            data = f.read()
        utf16 = data.startswith(b"\xff\xfe")
        text = data[2:].decode("utf-16-le") if utf16 else data.decode("utf-8", errors="replace")
        match = re.search(r"^\[main\][ \t]*$", text, re.IGNORECASE | re.MULTILINE)
        if match:
            text = text[:match.end()] + "\r\nWizard=2" + text[match.end():]
        else:
            text = "[Main]\r\nWizard=2\r\n" + text
        with open(path, "wb") as f:
            f.write(b"\xff\xfe" + text.encode("utf-16-le") if utf16 else text.encode("utf-8"))

    def spawn_program(self, *args, wizard=False, exe=None):
        """Starts `wine verbantine.exe args...` without waiting for anything. Unless wizard
        is set, the settings file says the first-run wizard has run. exe: another copy of
        the program."""
        if not wizard:
            self.skip_first_run_wizard()
        exe = exe or self.exe
        return self.spawn("verbantine", ["wine", exe] + [str(a) for a in args],
                          cwd=os.path.dirname(exe))

    def start_program(self, *args, timeout=20, wizard=False, exe=None):
        """Starts the program and waits until its window exists and its thread answers
        messages (it has finished initialising its dialog). Returns the Process, with
        .window set."""
        process = self.spawn_program(*args, wizard=wizard, exe=exe)
        deadline = time.monotonic() + timeout
        while True:
            window = self.find_window(PROGRAM_TITLE)
            if window:
                break
            if not process.running:
                raise AssertionError("the program ended with code %s before its window "
                                     "appeared" % process.returncode)
            if time.monotonic() >= deadline:
                raise AssertionError("no program window after %.1f s" % timeout)
            time.sleep(0.1)
        if self.send(PROGRAM_TITLE, WM_NULL) is None:
            raise AssertionError("the program's window does not answer messages")
        process.window = window
        return process

    def quit_program(self, process, timeout=15):
        """Sends WM_QUIT_PROGRAM and waits for the process to end; returns its exit code
        (the test fails when it does not end)."""
        self.post(PROGRAM_TITLE, WM_QUIT_PROGRAM)
        code = process.wait(timeout)
        if code is None:
            raise AssertionError("the program still runs %.1f s after WM_QUIT_PROGRAM" %
                                 timeout)
        return code

    def wait_settings(self, predicate, timeout=15, what="the settings file"):
        """Polls the settings file until predicate(read_settings(...)) is true; returns the
        settings."""
        def check():
            try:
                settings = read_settings(self.settings_file)
            except (FileNotFoundError, PermissionError):
                return None
            return settings if predicate(settings) else None

        return wait_until(check, timeout, what, interval=0.1)

    # ---- evidence ----

    def screenshot(self, suffix=".png"):
        path = self.artifact_path(suffix)
        subprocess.run(["import", "-window", "root", path], stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        return path

    def save_evidence(self):
        """Screenshot plus a text file of the windows, message boxes, foreground and
        clipboard, for a failed test."""
        self._evidence_count += 1
        tag = "" if self._evidence_count == 1 else "-%d" % self._evidence_count
        shot = self.screenshot(tag + ".png")
        notes = self.artifact_path(tag + ".txt")
        lines = []
        try:
            self.check_display()
        except RuntimeError as e:
            lines.append(str(e))
        with contextlib.suppress(Exception):
            lines.append("foreground: %r" % self.foreground())
            lines.append("windows:")
            lines.extend("  %r" % w for w in self.windows() if w.visible or w.title)
            lines.append("message boxes: %r" % self.message_boxes())
            lines.append("clipboard: %r" % self.clip_get())
            for p in self.processes:
                lines.append("process %s pid %d returncode %r log %s" % (
                    p.name, p.popen.pid, p.popen.poll(), p.log_path))
        with open(notes, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        log("failure evidence: %s and %s" % (shot, notes))

    # ---- the mouse and where to click ----

    def _probe_rect(self, *args):
        """A rectangle that vbprobe prints ("left=.. top=.. right=.. bottom=..") as a tuple
        (left, top, right, bottom), or None when the command found nothing."""
        rc, out = self.probe_run(*args)
        if rc != 0:
            return None
        fields = dict(part.partition("=")[::2] for part in out.strip().split("\t"))
        try:
            return tuple(int(fields[name]) for name in ("left", "top", "right", "bottom"))
        except (KeyError, ValueError):
            raise AssertionError("vbprobe %s printed %r" % (" ".join(map(str, args)), out))

    def tree_item_rect(self, title, text):
        """Screen rectangle of the text of the first item with this text in the tree view of
        the window, or None when there is none or it is hidden in a collapsed folder."""
        return self._probe_rect("tree-item-rect", title, text)

    def child_rect(self, title, control_id):
        """Screen rectangle of the control with this id in the window, or None."""
        return self._probe_rect("child-rect", title, control_id)

    def page_control_rect(self, title, control_id):
        """Screen rectangle of the control with this id on the page that the window shows (a
        visible child dialog), or None."""
        return self._probe_rect("page-control-rect", title, control_id)

    def click_rect(self, rect):
        """Clicks the middle of a screen rectangle."""
        if rect is None:
            raise AssertionError("nothing to click")
        self.click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)

    def control_text(self, title, control_id):
        """The text of the shown control with this id at any depth of the window titled title
        (a property sheet's page controls too), or None when none is shown."""
        rc, out = self.probe_run("control-text", title, control_id)
        return out if rc == 0 else None

    def click(self, x, y, repeat=1):
        """Moves the pointer to the screen point (Wine's screen is the X screen) and clicks the
        left button; repeat=2 is a double click."""
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", "--repeat", repeat, "--delay", 80, 1)

    # ---- wordpad ----

    def start_wordpad(self, timeout=20):
        """Starts Wine's wordpad (a rich edit: its copies carry "Rich Text Format" besides the
        text), waits for its window and gives it the focus. Returns the Process, with .window
        and .xid set. `wine wordpad` finds no program: it is started by its path."""
        found = glob.glob(os.path.join(self.prefix, "drive_c", "Program Files*", "Windows NT",
                                       "Accessories", "wordpad.exe"))
        if not found:
            raise AssertionError("no wordpad.exe in " + self.prefix)
        process = self.spawn("wordpad", ["wine", self.to_windows(sorted(found)[0])])
        title = "Document - Wine Wordpad"

        def mapped_window():
            for xid in self.x_windows(title):
                with contextlib.suppress(ProcessLookupError, TypeError):
                    if os.getpgid(self.x_window_pid(xid)) == process.popen.pid:
                        return xid
            return None

        process.xid = wait_until(mapped_window, timeout, "wordpad's X window")
        process.window = next((w for w in self.windows(title) if w.cls == "WORDPADTOP"), None)
        if process.window is None:
            raise AssertionError("wordpad's X window exists but no Windows window of class "
                                 "WORDPADTOP")
        self.focus_x_window(process.xid, process.window.hwnd)
        return process


class E2ETestCase(unittest.TestCase):
    """Base of the end-to-end tests: a fresh Harness for each test (self.h), no program or
    notepad left over, the program's per-user state removed; on failure a screenshot and
    notes go into the artifacts folder before the processes are ended."""

    def setUp(self):
        if CONFIG is None:
            raise RuntimeError("run the test script through harness.main()")
        self._has_failed = False
        self.h = Harness(CONFIG.exe, CONFIG.probe, CONFIG.artifacts, self.id())
        self.addCleanup(self._remove_logs_unless_failed)
        self.addCleanup(self.h.cleanup)
        try:
            self.h.end_leftovers()
            self.h.reset_program_state()
        except BaseException:
            self._failed()
            raise

    def _remove_logs_unless_failed(self):
        if not self._has_failed:
            for log_path in self.h.log_paths:
                with contextlib.suppress(OSError):
                    os.remove(log_path)

    def _failed(self):
        self._has_failed = True
        h = getattr(self, "h", None)
        if h is not None:
            try:
                h.save_evidence()
            except Exception as e:  # evidence is a help, never a second failure
                log("saving failure evidence failed: %s" % e)

    def run(self, result=None):
        # Wrap the test method so that evidence is taken while its windows still exist
        # (tearDown and the cleanups end them).
        method = getattr(self, self._testMethodName)

        @functools.wraps(method)
        def watched(*args, **kwargs):
            try:
                return method(*args, **kwargs)
            except unittest.SkipTest:
                raise
            except BaseException:
                self._failed()
                raise

        setattr(self, self._testMethodName, watched)
        return super().run(result)

    @contextlib.contextmanager
    def subTest(self, msg=_SUBTEST_DEFAULT, **params):
        with super().subTest(msg, **params):
            try:
                yield
            except unittest.SkipTest:
                raise
            except BaseException:
                self._failed()
                raise


def main():
    """Entry point of a test script: python3 test_x.py --exe E --probe P --artifacts DIR
    [unittest arguments]."""
    global CONFIG
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--exe", required=True, help="verbantine.exe")
    parser.add_argument("--probe", required=True, help="vbprobe.exe")
    parser.add_argument("--artifacts", required=True, help="folder for screenshots and logs")
    CONFIG, rest = parser.parse_known_args()
    rest += os.environ.get("VB_E2E_TESTS", "").split()
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)
