#!/usr/bin/env python3
"""Opens full screen again and again beside a tray and watches each opening: run by
tools/measure/fullscreen-stays.sh under its own Xvfb and session bus, which says what
it counts.

fullscreen-stays.py APP CTL OPENS WM OUT
  APP, CTL  the mivaro and mivaroctl to run
  OPENS     how many openings to watch
  WM        "none" or a window manager to start first (openbox)
  OUT       a folder for the trace, standard error and the screen at each close
"""

import os
import re
import signal
import subprocess
import sys
import time

WATCH_SECONDS = 5.0      # each opening is watched this long
SHOW_LIMIT = 3.0         # an opening that shows nothing within this showed nothing
CLOSE_LIMIT = 3.0        # a close (the command's or Ctrl+H's) gone within this
POLL_SECONDS = 0.1
KINDS = ("command", "key", "after-hide", "tray")


def run(*args, timeout=5):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


def info(window):
    """The window's map state, size, place and parent, from xwininfo."""
    out = run("xwininfo", "-id", window)
    state = re.search(r"Map State: (\w+)", out)
    width = re.search(r"Width: (\d+)", out)
    height = re.search(r"Height: (\d+)", out)
    x = re.search(r"Absolute upper-left X:\s+(-?\d+)", out)
    y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", out)
    if not (state and width and height and x and y):
        return None
    return {"state": state.group(1), "width": int(width.group(1)), "height": int(height.group(1)),
            "x": int(x.group(1)), "y": int(y.group(1))}


def root_children():
    """The root's children, the topmost first: (id, name)."""
    out = run("xwininfo", "-root", "-children")
    return re.findall(r"^\s+(0x[0-9a-f]+) (\(has no name\)|\".*?\")", out, re.M)


def parent(window):
    out = run("xwininfo", "-children", "-id", window)
    found = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
    return found.group(1) if found else None


def root_id():
    found = re.search(r"Window id: (0x[0-9a-f]+)", run("xwininfo", "-root"))
    return found.group(1) if found else None


class Screen:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.root = root_id()
        self.full_screen = None

    def mivaro_windows(self):
        return ["0x%x" % int(w) for w in run("xdotool", "search", "--class", "^mivaro$").split()]

    def find_full_screen(self):
        """Full screen's window: Mivaro's window of the screen's size (made ahead,
        unmapped, and kept once closed)."""
        if self.full_screen and info(self.full_screen):
            return self.full_screen
        for window in self.mivaro_windows():
            seen = info(window)
            if seen and (seen["width"], seen["height"]) == (self.width, self.height):
                self.full_screen = window
                return window
        return None

    def top_level(self, window):
        """The root's child that holds the window (a window manager's frame, or itself)."""
        while True:
            up = parent(window)
            if not up or up == self.root or up == "0x0":
                return window
            window = up

    def player(self):
        """The player's window when it is mapped: Mivaro's mapped window over 64 pixels each
        way that is not full screen."""
        full = self.find_full_screen()
        for window in run("xdotool", "search", "--onlyvisible", "--class", "^mivaro$").split():
            window = "0x%x" % int(window)
            seen = info(window)
            if window != full and seen and seen["width"] > 64 and seen["height"] > 64 \
                    and (seen["width"], seen["height"]) != (self.width, self.height):
                return window
        return None

    def opacity(self):
        """Full screen's opacity as the window tells a compositor (1 when it tells none)."""
        found = re.search(r"= (\d+)", run("xprop", "-id", self.find_full_screen() or "0", "_NET_WM_WINDOW_OPACITY"))
        return int(found.group(1)) / 0xFFFFFFFF if found else 1.0

    def full_screen_state(self, faded_in=False):
        """"shown" when full screen's window is mapped at the screen's size with no large
        window above it (and, once it has faded in, opaque), else what is wrong."""
        window = self.find_full_screen()
        if not window:
            return "no window"
        seen = info(window)
        if not seen:
            return "no window"
        if seen["state"] != "IsViewable":
            return "unmapped"
        if (seen["width"], seen["height"], seen["x"], seen["y"]) != (self.width, self.height, 0, 0):
            return "at %dx%d+%d+%d" % (seen["width"], seen["height"], seen["x"], seen["y"])
        if faded_in and self.opacity() < 0.999:
            return "opacity %.2f" % self.opacity()
        top = self.top_level(window)
        for child, name in root_children():
            if child == top:
                return "shown"
            above = info(child)
            if above and above["state"] == "IsViewable" \
                    and above["width"] * above["height"] * 4 > self.width * self.height:
                return "under %s %s (%dx%d)" % (child, name, above["width"], above["height"])
        return "shown"


def wait_for(predicate, limit):
    end = time.monotonic() + limit
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(POLL_SECONDS)


def main():
    app, ctl, opens, wm, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
    # Ended from outside, it still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("fullscreen-stays.py: ended from outside"))
    width, height = 1440, 900
    children = []
    if wm != "none":
        children.append(subprocess.Popen([wm], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1)
    children.append(subprocess.Popen(
        ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "32",
         "--iconspacing", "4"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    time.sleep(1)
    trace = open(os.path.join(out, "trace"), "w")
    errors = open(os.path.join(out, "stderr"), "w")
    mivaro = subprocess.Popen([app], stdout=trace, stderr=errors)
    screen = Screen(width, height)
    try:
        if not wait_for(screen.player, 60):
            print("fullscreen-stays.py: the player never showed", file=sys.stderr)
            return 1
        # The windows made ahead, full screen's among them.
        time.sleep(10)
        if not screen.find_full_screen():
            print("fullscreen-stays.py: full screen's window was not made ahead", file=sys.stderr)
        tray = run("xdotool", "search", "--name", "^panel$").split()
        tray_at = None
        if tray:
            geometry = dict(re.findall(r"^(\w+)=(-?\d+)$", run("xdotool", "getwindowgeometry", "--shell", tray[0]), re.M))
            tray_at = (int(geometry["X"]) + int(geometry["WIDTH"]) // 2, int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2)
        else:
            print("fullscreen-stays.py: no tray", file=sys.stderr)

        def command():
            run("dbus-send", "--session", "--type=signal", "/", "com.tolvanhurst.mivaro.fullScreen")

        def focus(window):
            if wm == "none":
                run("xdotool", "windowfocus", window)
            else:
                run("xdotool", "windowactivate", window)
            time.sleep(0.2)

        def click_tray(button="1"):
            if tray_at:
                run("xdotool", "mousemove", str(tray_at[0]), str(tray_at[1]), "click", button)
                # The pointer goes back off the tray, to the screen's middle.
                time.sleep(0.1)
                run("xdotool", "mousemove", str(width // 2), str(height // 2))

        def closed():
            return screen.full_screen_state() != "shown"

        run("xdotool", "mousemove", str(width // 2), str(height // 2))
        run(ctl, "play", timeout=30)
        self_closes, never, ctrl_h_stayed, close_stayed = [], [], 0, 0
        reopened, reopen_tries = 0, 0
        for number in range(1, opens + 1):
            kind = KINDS[(number - 1) % len(KINDS)]
            if number == opens // 2 + 1:
                run(ctl, "stop", timeout=30)  # the second half with the radio off
            if kind == "key":
                # F11 in the player, brought by the tray's click when it is away.
                if not screen.player():
                    click_tray()
                player = wait_for(screen.player, 3)
                if player:
                    focus(player)
                    run("xdotool", "key", "F11")
                else:
                    print("open %d: no player to press F11 in; the command instead" % number)
                    command()
            elif kind == "after-hide":
                command()
                if wait_for(lambda: screen.full_screen_state() == "shown", SHOW_LIMIT):
                    time.sleep(1)
                    focus(screen.find_full_screen())
                    run("xdotool", "key", "ctrl+h")
                    if not wait_for(closed, CLOSE_LIMIT):
                        ctrl_h_stayed += 1
                        print("open %d: Ctrl+H left full screen showing" % number)
                        command()
                        wait_for(closed, CLOSE_LIMIT)
                time.sleep(0.5)
                command()
            elif kind == "tray":
                # The tray's click (the player comes or goes), the command just after.
                click_tray()
                time.sleep(0.15)
                command()
            else:
                command()
            asked = time.monotonic()
            stayed = False
            if not wait_for(lambda: screen.full_screen_state() == "shown", SHOW_LIMIT):
                never.append((number, kind, screen.full_screen_state()))
                print("open %d (%s): showed nothing within %.0f s (%s)" % (number, kind, SHOW_LIMIT, never[-1][2]))
            else:
                shown_at = time.monotonic()
                state = "shown"
                while time.monotonic() - shown_at < WATCH_SECONDS:
                    # The fade in takes 0.35 s: opaque from 1 s on.
                    state = screen.full_screen_state(faded_in=time.monotonic() - shown_at > 1)
                    if state != "shown":
                        break
                    time.sleep(POLL_SECONDS)
                stayed = state == "shown"
                if stayed:
                    print("open %d (%s): shown %.1f s after the ask, stayed %.0f s" % (
                        number, kind, shown_at - asked, WATCH_SECONDS))
                else:
                    after = time.monotonic() - shown_at
                    self_closes.append((number, kind, after, state))
                    print("open %d (%s): closed by itself after %.1f s (%s)" % (number, kind, after, state))
                    run("import", "-window", "root", os.path.join(out, "closed-%d.png" % number))
            if stayed:
                # The command closes it.
                command()
                if not wait_for(closed, CLOSE_LIMIT):
                    close_stayed += 1
                    print("open %d: the command left full screen showing" % number)
            else:
                # After a close by itself (or nothing shown), the next command shows it.
                reopen_tries += 1
                command()
                if wait_for(lambda: screen.full_screen_state() == "shown", SHOW_LIMIT):
                    reopened += 1
                    print("open %d: the next command showed it" % number)
                    command()
                    wait_for(closed, CLOSE_LIMIT)
                else:
                    print("open %d: the next command showed nothing (%s)" % (number, screen.full_screen_state()))
            time.sleep(0.8)
            if mivaro.poll() is not None:
                print("fullscreen-stays.py: Mivaro ended (status %d) at open %d" % (mivaro.returncode, number))
                break
        # Taken off the screen from outside, with no close Qt could tell: unmapped by a
        # tool, or (under a window manager) left on another desktop. The next command
        # shows it again; closed on the desktop it shows on.
        takings = [("unmapped from outside (xdotool windowunmap)",
                    lambda: run("xdotool", "windowunmap", screen.find_full_screen()), None)]
        if wm != "none":
            takings.append(("left on another desktop", lambda: run("xdotool", "set_desktop", "1"),
                            lambda: run("xdotool", "set_desktop", "0")))
        outside_failed = 0
        for name, take_off, put_back in takings:
            command()
            shown = wait_for(lambda: screen.full_screen_state() == "shown", SHOW_LIMIT)
            if shown:
                time.sleep(1)
                take_off()
                wait_for(closed, CLOSE_LIMIT)
                command()
                shown = wait_for(lambda: screen.full_screen_state() == "shown", SHOW_LIMIT)
            outside_failed += not shown
            print("full screen %s: the next command showed it: %s" % (name, "yes" if shown else "no (%s)" % screen.full_screen_state()))
            command()
            wait_for(closed, CLOSE_LIMIT)
            if put_back:
                put_back()
            time.sleep(0.8)
        print("%d of %d opens closed by themselves" % (len(self_closes), opens))
        print("%d of %d opens showed nothing within %.0f s" % (len(never), opens, SHOW_LIMIT))
        print("after a close by itself or nothing shown, the next command showed it: %d of %d" % (reopened, reopen_tries))
        print("Ctrl+H left it showing: %d; the closing command left it showing: %d" % (ctrl_h_stayed, close_stayed))
        return 1 if self_closes or never or outside_failed else 0
    finally:
        mivaro.terminate()
        try:
            mivaro.wait(10)
        except subprocess.TimeoutExpired:
            mivaro.kill()
        for child in children:
            child.terminate()
        trace.close()
        errors.close()


if __name__ == "__main__":
    sys.exit(main())
