#!/usr/bin/env python3
"""The web build logs in to the game's backend, as a player's browser would.

  tests/web/online_test.py BUILD_DIR

Starts the backend (backend/run, in a temporary folder, on free loopback ports), serves BUILD_DIR
on another port, so every request of the page to the backend is cross-origin, and opens the page
in headless Chromium with --backend. The page must log in (the server time is fetched only after
a successful login) and the server must then hold exactly one player. A second visit in the same
browser profile must log in as the same player: the device id is kept with the saved state.
Exits non-zero on the first failure.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import browser_test

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LOGIN_TIMEOUT = 60  # seconds; the first connection waits 5 s for the remote configuration


def read_env(path):
    values = {}
    with open(path) as f:
        for line in f:
            name, _, value = line.strip().partition("=")
            if name:
                values[name] = value
    return values


def players(backend, master_key):
    """The number of players the server holds, asked with the master key (loopback only)."""
    request = urllib.request.Request(backend + "/parse/users?keys=objectId&limit=100", headers={
        "X-Parse-Application-Id": "koocheh", "X-Parse-Master-Key": master_key})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return len(json.load(reply)["results"])


def log_in(browser, page_port, backend, label):
    browser.console.clear()
    started = time.time()
    browser.call("Page.navigate", {"url": browser_test.page_url(page_port, "--backend", backend)})
    browser.wait_for_line("Playfab title id: ", timeout=LOGIN_TIMEOUT)
    browser.wait_for_line("Time: ", timeout=LOGIN_TIMEOUT)
    if any("Connection Failed" in line or "HTTP Error" in line for line in browser.console):
        raise RuntimeError(f"{label}: the page reported a failed connection")
    print(f"online test: {label}: logged in {time.time() - started:.1f} s after the page opened")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run = tempfile.mkdtemp(prefix="koocheh-web-backend-")
    profile = tempfile.mkdtemp(prefix="koocheh-browser-")
    server = browser = None
    try:
        subprocess.run([os.path.join(ROOT, "backend", "run"), "--dir", run, "--background"],
                       check=True, stdout=subprocess.DEVNULL)
        backend = read_env(os.path.join(run, "backend.env"))["KOOCHEH_BACKEND_URL"]
        master_key = read_env(os.path.join(run, "secrets.env"))["KOOCHEH_MASTER_KEY"]
        server = browser_test.serve(sys.argv[1])
        page_port = server.server_address[1]
        browser = browser_test.Browser(profile)
        browser.open_page()

        log_in(browser, page_port, backend, "first visit")
        if players(backend, master_key) != 1:
            raise RuntimeError("after the first visit the server holds "
                               f"{players(backend, master_key)} players, not 1")
        # The device id reaches IndexedDB with the next flush of the saved state.
        browser.wait_for("Module.koochehFlushes > 0 && !Module.koochehFlushing",
                         "the saved state to reach IndexedDB")
        log_in(browser, page_port, backend, "second visit")
        if players(backend, master_key) != 1:
            raise RuntimeError("the second visit logged in as a new player: the device id "
                               "was not kept")
    except (RuntimeError, subprocess.CalledProcessError, OSError) as e:
        print(f"online test: {e}", file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        if server:
            server.shutdown()
        subprocess.run([os.path.join(ROOT, "backend", "run"), "--stop", run], check=False)
        shutil.rmtree(run, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)
    print("online test: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
