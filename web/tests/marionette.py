# SPDX-License-Identifier: GPL-3.0-or-later
"""Firefox driven through its own remote protocol, Marionette, for selenium's WebDriver class.

Debian packages Firefox ESR but no geckodriver. Firefox started with --marionette listens on a
TCP port for WebDriver commands under their own names, each a length-prefixed JSON message:
`<bytes>:[0, id, "WebDriver:Navigate", {...}]`, answered by `<bytes>:[1, id, error, result]`.
MarionetteConnection takes selenium's place of the HTTP connection to a driver: selenium's
WebDriver, elements, ActionChains and waits work unchanged on top of it.
"""

import ctypes
import json
import pathlib
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from selenium.webdriver.remote.command import Command

FIREFOX = "/usr/bin/firefox-esr"
STARTUP_S = 30

# Selenium's command -> Marionette's command, and how selenium's parameters are renamed.
COMMANDS = {
    Command.GET: ("WebDriver:Navigate", {}),
    Command.GO_BACK: ("WebDriver:Back", {}),
    Command.GO_FORWARD: ("WebDriver:Forward", {}),
    Command.GET_TITLE: ("WebDriver:GetTitle", {}),
    Command.GET_CURRENT_URL: ("WebDriver:GetCurrentURL", {}),
    Command.W3C_EXECUTE_SCRIPT: ("WebDriver:ExecuteScript", {}),
    Command.W3C_EXECUTE_SCRIPT_ASYNC: ("WebDriver:ExecuteAsyncScript", {}),
    Command.SET_TIMEOUTS: ("WebDriver:SetTimeouts", {}),
    Command.FIND_ELEMENT: ("WebDriver:FindElement", {}),
    Command.FIND_ELEMENTS: ("WebDriver:FindElements", {}),
    Command.FIND_CHILD_ELEMENT: ("WebDriver:FindElement", {"id": "element"}),
    Command.FIND_CHILD_ELEMENTS: ("WebDriver:FindElements", {"id": "element"}),
    Command.W3C_GET_ACTIVE_ELEMENT: ("WebDriver:GetActiveElement", {}),
    Command.CLICK_ELEMENT: ("WebDriver:ElementClick", {}),
    Command.SEND_KEYS_TO_ELEMENT: ("WebDriver:ElementSendKeys", {}),
    Command.IS_ELEMENT_ENABLED: ("WebDriver:IsElementEnabled", {}),
    Command.GET_ELEMENT_RECT: ("WebDriver:GetElementRect", {}),
    Command.GET_ELEMENT_PROPERTY: ("WebDriver:GetElementProperty", {}),
    Command.GET_ELEMENT_TEXT: ("WebDriver:GetElementText", {}),
    Command.W3C_ACTIONS: ("WebDriver:PerformActions", {}),
    Command.W3C_CLEAR_ACTIONS: ("WebDriver:ReleaseActions", {}),
    Command.W3C_GET_CURRENT_WINDOW_HANDLE: ("WebDriver:GetWindowHandle", {}),
    Command.W3C_GET_WINDOW_HANDLES: ("WebDriver:GetWindowHandles", {}),
    Command.SWITCH_TO_WINDOW: ("WebDriver:SwitchToWindow", {}),
    Command.NEW_WINDOW: ("WebDriver:NewWindow", {}),
    Command.CLOSE: ("WebDriver:CloseWindow", {}),
    Command.GET_WINDOW_RECT: ("WebDriver:GetWindowRect", {}),
    Command.SET_WINDOW_RECT: ("WebDriver:SetWindowRect", {}),
    Command.SCREENSHOT: ("WebDriver:TakeScreenshot", {}),
    Command.PRINT_PAGE: ("WebDriver:Print", {}),
    Command.ELEMENT_SCREENSHOT: ("WebDriver:TakeScreenshot", {}),
    # Ends the session and the browser with it.
    Command.QUIT: ("Marionette:Quit", {}),
}


def die_with_parent():
    """For a child process: ends it when the test that started it ends, however it ends (a
    timeout's kill runs no clean-up)."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class MarionetteConnection:
    """One Firefox with a fresh profile, and the command channel to it."""

    def __init__(self, prefs, arguments=()):
        self.profile = pathlib.Path(tempfile.mkdtemp(prefix="movarel-firefox-"))
        # Port 0: Firefox picks a free port and writes it into the profile.
        prefs = dict(prefs, **{"marionette.port": 0})
        (self.profile / "user.js").write_text(
            "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in prefs.items()),
            encoding="utf-8")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--marionette", "--no-remote", "--profile", str(self.profile),
             *arguments, "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        port_file = self.profile / "MarionetteActivePort"
        deadline = time.monotonic() + STARTUP_S
        while True:
            text = port_file.read_text() if port_file.exists() else ""
            if text.strip():
                break
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("Firefox did not open its Marionette port")
            time.sleep(0.05)
        self.socket = socket.create_connection(("127.0.0.1", int(text)))
        self.stream = self.socket.makefile("rb")
        self.last_id = 0
        self.read()  # the greeting: application type and protocol level

    def read(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.stream.read(1)
            if not byte:
                raise ConnectionError("Firefox closed its Marionette connection")
            length += byte
        return json.loads(self.stream.read(int(length[:-1])))

    def call(self, name, params=None):
        """Sends one command; its result, or the WebDriver error as an exception's message."""
        self.last_id += 1
        data = json.dumps([0, self.last_id, name, params or {}]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            kind, message_id, error, result = self.read()
            if kind == 1 and message_id == self.last_id:
                return error, result

    def chrome(self, script, *args):
        """Runs a script in the browser's own window, where its zoom and preferences live."""
        self.call("Marionette:SetContext", {"value": "chrome"})
        try:
            error, result = self.call("WebDriver:ExecuteScript",
                                      {"script": script, "args": list(args)})
        finally:
            self.call("Marionette:SetContext", {"value": "content"})
        if error:
            raise RuntimeError(f"chrome script: {error['message']}")
        return result["value"]

    # What selenium's WebDriver calls on its command executor.
    def execute(self, command, params):
        params = dict(params or {})
        params.pop("sessionId", None)
        if command == Command.NEW_SESSION:
            error, result = self.call("WebDriver:NewSession", {})
            return {"value": result} if not error else self.failure(error)
        if command not in COMMANDS:
            raise NotImplementedError(f"no Marionette command for selenium's {command}")
        name, renames = COMMANDS[command]
        for old, new in renames.items():
            params[new] = params.pop(old)
        if command == Command.ELEMENT_SCREENSHOT:
            params.update(full=False, hash=False, scroll=True)
        if command == Command.QUIT:
            params["flags"] = ["eForceQuit"]
        error, result = self.call(name, params)
        if error:
            return self.failure(error)
        if isinstance(result, dict) and set(result) == {"value"}:
            return result
        return {"value": result}

    @staticmethod
    def failure(error):
        # The shape of a W3C driver's error over HTTP, which selenium's error handler reads.
        return {"status": 500, "value": json.dumps({"value": error})}

    def close(self):
        """Ends Firefox, if the session's end has not already, and removes its profile."""
        if getattr(self, "socket", None):
            self.socket.close()
            self.socket = None
        for end in (None, self.process.terminate, self.process.kill):
            if end:
                end()
            try:
                self.process.wait(timeout=10)
                break
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)
