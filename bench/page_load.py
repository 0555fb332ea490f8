#!/usr/bin/env python3
"""Loads a page in headless chromium and prints how long it took and how much
memory the renderer needed.

  page_load.py CHROMIUM PAGE

Prints "SECONDS MEGABYTES": the time from the navigation to the page's load
event with its script run (document complete), and the largest peak resident
size (VmHWM) of the browser's renderer processes. The browser is driven
through its DevTools protocol on a pipe; nothing listens on the network.
"""
import json
import shutil
import os
import subprocess
import sys
import tempfile
import time


def main():
    chromium, page = sys.argv[1], os.path.abspath(sys.argv[2])
    profile = tempfile.mkdtemp(prefix="vergla_page_load_")
    to_browser, from_browser = os.pipe(), os.pipe()

    def descriptors():
        os.dup2(to_browser[0], 3)
        os.dup2(from_browser[1], 4)

    arguments = [chromium, "--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1200,800",
                 "--user-data-dir=" + profile, "--remote-debugging-pipe"]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    browser = subprocess.Popen(arguments, preexec_fn=descriptors, pass_fds=(3, 4),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    buffer = b""
    last_id = 0
    events = []

    def call(method, params, session=None, timeout=600):
        nonlocal buffer, last_id
        last_id += 1
        message = {"id": last_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(to_browser[1], json.dumps(message).encode() + b"\0")
        end = time.time() + timeout
        while time.time() < end:
            while b"\0" in buffer:
                text, buffer = buffer.split(b"\0", 1)
                answer = json.loads(text)
                if answer.get("id") == last_id:
                    return answer
                events.append(answer.get("method"))
            buffer += os.read(from_browser[0], 1 << 20)
        sys.exit("no answer to " + method)

    def wait_for(event, timeout=600):
        nonlocal buffer
        end = time.time() + timeout
        while event not in events and time.time() < end:
            while b"\0" in buffer:
                text, buffer = buffer.split(b"\0", 1)
                events.append(json.loads(text).get("method"))
            if event in events:
                break
            buffer += os.read(from_browser[0], 1 << 20)
        return event in events

    try:
        target = call("Target.createTarget", {"url": "about:blank"})["result"]["targetId"]
        session = call("Target.attachToTarget",
                       {"targetId": target, "flatten": True})["result"]["sessionId"]
        call("Page.enable", {}, session)
        events.clear()
        start = time.perf_counter()
        call("Page.navigate", {"url": "file://" + page}, session)
        if not wait_for("Page.loadEventFired"):
            sys.exit("the page did not load")
        call("Runtime.evaluate", {"expression": "document.readyState"}, session)
        seconds = time.perf_counter() - start
        peak = 0
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    command = f.read()
                if b"--type=renderer" not in command or profile.encode() not in command:
                    continue
                with open("/proc/%s/status" % pid) as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            peak = max(peak, int(line.split()[1]))
            except OSError:
                continue
        print("%.3f %.1f" % (seconds, peak / 1024))
    finally:
        browser.kill()
        browser.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
