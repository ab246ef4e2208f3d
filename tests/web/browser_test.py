#!/usr/bin/env python3
"""The web build in headless Chromium, as a player's browser would run it.

  tests/web/browser_test.py BUILD_DIR WORK_DIR

Serves BUILD_DIR (koocheh.html and its files) on a loopback port, compressed as ./play --web
serves it, opens the page in Debian's chromium driven over the DevTools protocol (on a pipe: no
extra packages), prints when the game drew its first frame and showed the menu and what the
large files took to arrive (each must come compressed), runs the menu's
automation script inside the page, checks the result the page reports, takes a screenshot and
checks that it shows a picture, then opens the page again in the same browser profile with the
follow-up script, which finds the music switch saved by the first run, and last walks in the
street. Screenshots are kept in
WORK_DIR. Exits non-zero on the first failure.
"""

import base64
import importlib.machinery
import importlib.util
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# The server that ./play --web runs: compressed copies where the build made them.
def _load_server():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                        "web-serve")
    loader = importlib.machinery.SourceFileLoader("web_serve", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


web_serve = _load_server()

PAGE_TIMEOUT = 120  # seconds for the page to load and a script to finish


class Line(str):
    """A line the page wrote, with `stamp`: when, in ms since 1970."""
    stamp = 0.0


class Browser:
    """Chromium with --remote-debugging-pipe: JSON messages separated by NUL bytes."""

    def __init__(self, profile):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            sys.exit("browser test: chromium is not installed (scripts/web-deps installs it)")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        args = [
            exe, "--headless", "--disable-gpu", "--use-gl=swiftshader",
            "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--autoplay-policy=no-user-gesture-required", "--remote-debugging-pipe",
            "--window-size=1280,720", "--user-data-dir=" + profile, "about:blank",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise

        def child_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=child_pipes,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = os.fdopen(to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.session = None
        self.console = []

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("method") == "Runtime.consoleAPICalled":
                args = reply["params"].get("args", [])
                line = Line(" ".join(str(a.get("value", "")) for a in args))
                line.stamp = reply["params"].get("timestamp", 0)
                self.console.append(line)
            elif reply.get("method") == "Runtime.exceptionThrown":
                details = reply["params"].get("exceptionDetails", {})
                self.console.append("exception: " + str(details.get("exception", {})
                                                         .get("description", details)))
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def open_page(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.call("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        return result.get("result", {}).get("value")

    def wait_for(self, expression, what, timeout=PAGE_TIMEOUT):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        tail = "\n".join(self.console[-15:])
        raise RuntimeError(f"timed out waiting for {what}; the page's last lines:\n{tail}")

    def wait_for_line(self, text, timeout=PAGE_TIMEOUT):
        """The first line the page wrote that holds `text`, once it has come."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            for line in self.console:
                if text in line:
                    return line
            self.evaluate("0")  # reading replies collects the page's console lines
            time.sleep(0.05)
        raise RuntimeError(f"timed out waiting for the line {text!r}")

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def png_pixels(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0, "unexpected PNG layout"
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows, channels


def check_picture(path):
    """A screenshot shows a picture: many colours, and most of the 16:9 area not black."""
    with open(path, "rb") as f:
        width, height, rows, channels = png_pixels(f.read())
    colours, lit, total = set(), 0, 0
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            r, g, b = row[x * channels:x * channels + 3]
            colours.add((r >> 3, g >> 3, b >> 3))
            lit += (r + g + b) > 60
            total += 1
    if len(colours) < 40 or lit < total * 0.3:
        raise RuntimeError(f"{path} looks blank: {len(colours)} colours, "
                           f"{100 * lit // max(total, 1)}% lit")
    return len(colours), 100 * lit // total


serve = web_serve.serve


def page_url(port, *args):
    query = "&".join("arg=" + a.replace("/", "%2F") for a in args)
    return f"http://127.0.0.1:{port}/koocheh.html?{query}"


def run_script(browser, url, shot, label):
    started = time.time()
    browser.call("Page.navigate", {"url": url})
    result = browser.wait_for("Module && Module.koochehResult", f"{label} to finish")
    if not result.get("ok"):
        raise RuntimeError(f"{label} failed in the page: {result.get('error')}")
    seconds = time.time() - started
    image = browser.call("Page.captureScreenshot", {"format": "png"})
    with open(shot, "wb") as f:
        f.write(base64.b64decode(image["data"]))
    colours, lit = check_picture(shot)
    print(f"browser test: {label} passed in {seconds:.1f} s; {shot}: {colours} colours, "
          f"{lit}% lit")


def report_start(browser):
    """Prints how long a player's start took, from the page's navigation: to the game's first
    frame (the splash) and to the menu, and the bytes each large file took to arrive."""
    menu = browser.wait_for_line("Scene loaded: Menu")
    origin = browser.evaluate("performance.timeOrigin")
    first = browser.wait_for("Module.koochehFirstFrame", "the first frame to be drawn")
    print(f"browser test: the first frame was drawn {first / 1000:.2f} s and the menu showed "
          f"{(menu.stamp - origin) / 1000:.2f} s after the page was opened")
    files = browser.evaluate(
        "performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(), "
        "e.encodedBodySize, e.decodedBodySize])")
    for name, sent, size in files:
        if size < 100000:
            continue
        print(f"browser test: {name}: {sent / 1e6:.2f} MB sent for {size / 1e6:.2f} MB")
        if sent >= size:
            raise RuntimeError(f"{name} was sent uncompressed")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    server = serve(build)
    port = server.server_address[1]
    profile = tempfile.mkdtemp(prefix="koocheh-browser-")
    browser = Browser(profile)
    try:
        browser.open_page()
        browser.call("Page.navigate", {"url": page_url(port)})
        report_start(browser)
        storage = browser.wait_for("Module.koochehStorage !== 'starting' && "
                                   "Module.koochehStorage", "saved state to open")
        if storage != "ready":
            raise RuntimeError(f"saved state in the browser is {storage}")

        run_script(browser, page_url(port, "--script", "/tests/e2e/menu_message.txt"),
                   os.path.join(work, "menu.png"), "menu_message.txt")
        # Every committed write reaches IndexedDB one flush after its commit.
        browser.wait_for("Module.koochehFlushes > 0 && !Module.koochehFlushing",
                         "the saved state to reach IndexedDB")
        run_script(browser, page_url(port, "--scene", "Core", "--script",
                                     "/tests/e2e/followup/menu_message.txt"),
                   os.path.join(work, "menu-reloaded.png"), "the follow-up after a reload")
        run_script(browser, page_url(port, "--script", "/tests/web/street.txt"),
                   os.path.join(work, "street.png"), "the walk in the street")
    except RuntimeError as e:
        print(f"browser test: {e}", file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("browser test: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
