#!/usr/bin/env python3
"""The web build as a phone runs it: headless Chromium with mobile emulation, touch only.

  tests/web/phone_test.py BUILD_DIR WORK_DIR

For each of two phone screens (2340x1080 and 800x360 CSS pixels, device scale factor 3):
the menu; the street, walked by a finger held on the right arrow while a second finger taps
the market button; a first cleaning round played with touches; then the page started again
with the server gone, from the copy its service worker keeps; and last a new build served,
which the worker takes up (on the first screen). Screenshots go to WORK_DIR. Exits non-zero on the first failure.
"""

import base64
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402  (the same browser driver and server)

PHONES = [("wide", 2340, 1080), ("small", 800, 360)]
CANVAS_W, CANVAS_H = 1920, 1080


class Phone:
    def __init__(self, browser, width, height):
        self.b = browser
        self.width, self.height = width, height
        self.b.call("Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": height, "deviceScaleFactor": 3, "mobile": True,
                     "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        self.b.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.fingers = {}

    def object(self, path):
        reply = self.b.evaluate(
            f"Module.ccall ? Module.ccall('koocheh_object', 'string', ['string'], "
            f"[{json.dumps(path)}]) : 'null'")
        return json.loads(reply) if reply else None

    def wait_object(self, path, what, check, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            o = self.object(path)
            if o and check(o):
                return o
            time.sleep(0.1)
        raise RuntimeError(f"timed out waiting for {path} {what}; it is {self.object(path)}")

    def point(self, path):
        """The centre of a UI object in CSS pixels, through the game's 16:9 letterbox."""
        o = self.wait_object(path, "to be shown", lambda o: o["active"])
        x, y, w, h = o["rect"]
        box = self.b.evaluate("(() => { const r = Module.canvas.getBoundingClientRect(); "
                              "return [r.left, r.top, r.width, r.height]; })()")
        scale = min(box[2] / CANVAS_W, box[3] / CANVAS_H)
        left = box[0] + (box[2] - CANVAS_W * scale) / 2
        top = box[1] + (box[3] - CANVAS_H * scale) / 2
        return left + (x + w / 2) * scale, top + (CANVAS_H - (y + h / 2)) * scale

    def _send(self, kind):
        points = [{"x": x, "y": y, "id": i, "radiusX": 12, "radiusY": 12}
                  for i, (x, y) in sorted(self.fingers.items())]
        self.b.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def down(self, finger, path):
        self.fingers[finger] = self.point(path)
        self._send("touchStart")

    def up(self, finger):
        del self.fingers[finger]
        self._send("touchEnd")

    def tap(self, path, finger=1, hold=0.15):
        self.down(finger, path)
        time.sleep(hold)
        self.up(finger)
        time.sleep(0.3)

    def hold_until(self, path, watched, check, timeout=20, finger=1):
        """Holds a finger on path until the watched object passes check; returns that object."""
        self.down(finger, path)
        try:
            return self.wait_object(watched, "while holding " + path, check, timeout)
        finally:
            self.up(finger)
            time.sleep(0.3)

    def shot(self, path):
        # At most 1200 pixels wide: the picture check reads every pixel in Python.
        scale = min(1.0, 1200 / self.width)
        image = self.b.call("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": False,
            "clip": {"x": 0, "y": 0, "width": self.width, "height": self.height,
                     "scale": scale}})
        with open(path, "wb") as f:
            f.write(base64.b64decode(image["data"]))
        colours, lit = browser_test.check_picture(path)
        print(f"phone test: {path}: {colours} colours, {lit}% lit")


def start(phone, url, scene):
    phone.b.console.clear()
    started = time.time()
    phone.b.call("Page.navigate", {"url": url})
    phone.b.wait_for_line(f"Scene loaded: {scene}")
    return time.time() - started


def menu(phone, port, work, name):
    seconds = start(phone, browser_test.page_url(port), "Menu")
    size = phone.b.evaluate("[Module.canvas.clientWidth, Module.canvas.clientHeight]")
    if size != [phone.width, phone.height]:
        raise RuntimeError(f"the canvas is {size}, not the phone's screen")
    time.sleep(1)
    phone.shot(os.path.join(work, f"{name}-menu.png"))
    print(f"phone test: {name}: the menu showed {seconds:.1f} s after the page was opened")


def street(phone, port, work, name):
    start(phone, browser_test.page_url(port, "--scene", "Story_City"), "Story_City")
    phone.wait_object("Story_City/HUD/Controls/Right", "to take touches", lambda o: o["active"])
    phone.wait_object("Core/BlackPage/Fader", "to lift", lambda o: not o["active"])
    time.sleep(0.3)
    x0 = phone.object("Story_City/Character")["position"][0]
    # The controls slide in once the street is free and take no touch while they move, which a
    # loaded machine stretches: a finger that met them moving lifts and presses again.
    for attempt in range(5):
        phone.down(1, "Story_City/HUD/Controls/Right")
        try:
            phone.wait_object("Story_City/Character", "to walk",
                              lambda o: o["position"][0] > x0 + 2, 4)
            break
        except RuntimeError:
            if attempt == 4:
                raise
            phone.up(1)
            time.sleep(0.5)
    phone.tap("Story_City/HUD/Controls/Market", finger=2)
    time.sleep(0.3)
    phone.shot(os.path.join(work, f"{name}-street.png"))
    phone.up(1)
    x1 = phone.object("Story_City/Character")["position"][0]
    if x1 < x0 + 1:
        raise RuntimeError(f"the held arrow did not walk: x {x0:.2f} -> {x1:.2f}")
    phone.wait_object("Core/MessageBox/Window", "to ask about work", lambda o: o["active"], 5)
    phone.tap("Core/MessageBox/Window/Panel/No")
    phone.wait_object("Core/MessageBox/Window", "to close", lambda o: not o["active"], 5)
    print(f"phone test: {name}: walked {x1 - x0:.1f} units with one finger while the other "
          "tapped the market button")


def workplace(phone, port, work, name):
    start(phone, browser_test.page_url(port, "--seed", "12", "--scene", "GamePlay_1"),
          "GamePlay_1")
    for _ in range(2):  # the tutorial's first two entries: a tap shows each whole, then next
        phone.wait_object("Canvas/TutPanel", "to show", lambda o: o["active"], 10)
        time.sleep(0.5)
        phone.tap("Canvas/TutPanel")
        phone.tap("Canvas/TutPanel/NextButton")
        time.sleep(0.7)
    # Each press lasts until what it is for has happened, not a set time: the round's clock
    # runs on the page's frames, which a loaded machine makes slower than the wall clock.
    shown = lambda o: o["active"]
    phone.hold_until("Canvas/Controls/RightButton", "Canvas/Controls/PickButton", shown)
    phone.tap("Canvas/Controls/PickButton")
    phone.hold_until("Canvas/Controls/RightButton", "Canvas/Controls/CleanButton", shown)
    coins = phone.hold_until("Canvas/Controls/CleanButton", "Canvas/RoundCoins/Text",
                             lambda o: o.get("text") == "30")
    phone.shot(os.path.join(work, f"{name}-workplace.png"))
    print(f"phone test: {name}: a floor cleaned with touches paid {coins['text']}")


def wait_for_worker(phone):
    phone.b.wait_for("navigator.serviceWorker && navigator.serviceWorker.controller !== null",
                     "the service worker to take the page", 60)
    return phone.b.wait_for(
        "(async () => { const n = await caches.keys(); if (n.length !== 1) return null; "
        "const s = await caches.open(n[0]); return (await s.keys()).length >= 9 ? n[0] : null; "
        "})()", "the service worker to store the game", 60)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    served = tempfile.mkdtemp(prefix="koocheh-phone-site-")
    for f in os.listdir(build):
        if f.startswith("koocheh.") or f in ("sw.js", "manifest.webmanifest") or \
                f.startswith("icon-"):
            shutil.copy(os.path.join(build, f), served)
    try:
        for name, width, height in PHONES:
            profile = tempfile.mkdtemp(prefix="koocheh-phone-")
            server = browser_test.serve(served)
            port = server.server_address[1]
            browser = browser_test.Browser(profile)
            try:
                browser.open_page()
                browser.call("Runtime.evaluate", {"expression": "0"})
                phone = Phone(browser, width, height)
                menu(phone, port, work, name)
                street(phone, port, work, name)
                workplace(phone, port, work, name)
                store = wait_for_worker(phone)

                server.shutdown()
                server.server_close()
                seconds = start(phone, browser_test.page_url(port), "Menu")
                time.sleep(1)
                phone.shot(os.path.join(work, f"{name}-offline.png"))
                print(f"phone test: {name}: with no server the page started again from its "
                      f"stored copy; the menu showed {seconds:.1f} s after it was opened")

                if name != PHONES[0][0]:
                    continue
                # A new build: the worker's version changes, as the build writes it.
                with open(os.path.join(served, "sw.js")) as f:
                    worker = f.read()
                with open(os.path.join(served, "sw.js"), "w") as f:
                    f.write(worker.replace("const kVersion = '", "const kVersion = 'next-"))
                server = browser_test.serve(served, port)
                start(phone, browser_test.page_url(port), "Menu")
                browser.wait_for(
                    f"(async () => {{ const n = await caches.keys(); return n.length === 1 && "
                    f"n[0] !== {json.dumps(store)}; }})()", "the new build to replace the old", 60)
                with open(os.path.join(served, "sw.js"), "w") as f:
                    f.write(worker)
                print(f"phone test: {name}: a new build served replaced the stored one")
            finally:
                browser.close()
                server.shutdown()
                server.server_close()
                shutil.rmtree(profile, ignore_errors=True)
    except RuntimeError as e:
        print(f"phone test: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(served, ignore_errors=True)
    print("phone test: 2 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
