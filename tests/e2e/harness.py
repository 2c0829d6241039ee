"""Runs the real game as a player would: its own X server, its own sound server recording
everything the game plays, a scratch working folder, real key presses and screenshots.

Every process started here is stopped by its id when the sandbox is closed, also on failure."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 1280, 720
DESKTOP_SIZE = 1920, 1080
SAMPLE_RATE = 44100
# A fixed latency for the recording: left to the server, it drifts by up to half a second in a
# run on an idle machine, and the times between sounds in the recording with it.
RECORDING_LATENCY_MS = 60
RECORDING_CHANNELS = 2
SINK = "e2e"
# Screens are polled this often; a screenshot itself takes about a tenth of a second.
POLL_INTERVAL = 0.05
HERE = os.path.dirname(os.path.abspath(__file__))
WINDOW_TITLE = "Ice Runner"
# The user a test runs the game as when permissions must stop it, as they stop a player; they do
# not stop root.
NOBODY = 65534


class SandboxError(AssertionError):
    pass


LEAK_REPORT = re.compile(r"\n?=+\n==\d+==ERROR: LeakSanitizer: detected memory leaks\n(.*?)"
                         r"SUMMARY: AddressSanitizer: [^\n]*\n", re.S)


def without_unloaded_module_leaks(text):
    """Takes out a LeakSanitizer report in which every leak was allocated by code that was no
    longer loaded when the game exited: the graphics driver, which the X library unloads when
    the window system is closed. Such a leak cannot be named in the suppressions file, and the
    game's own code is never unloaded. Any other report is left in place."""
    def judged(report):
        frames = [line for line in report.group(1).splitlines() if line.strip().startswith("#")]
        callers = [line for line in frames if "__interceptor_" not in line]
        if callers and all("(<unknown module>)" in line for line in callers):
            summary = report.group(0).rstrip().splitlines()[-1]
            print("   left out a leak report on code unloaded before exit (%s)" % summary)
            return ""
        return report.group(0)
    return LEAK_REPORT.sub(judged, text)


def as_other_user(command):
    """The command as user nobody when this is root; as it is otherwise."""
    if os.geteuid() != 0:
        return command
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command


def has_sound_card():
    try:
        with open("/proc/asound/cards") as cards:
            return "no soundcards" not in cards.read()
    except FileNotFoundError:
        return False


def parse_arguments(extra=None):
    """The command line every test script takes from CTest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True, help="the icerunner binary")
    parser.add_argument("--root", required=True, help="the repository root, holding img/, audio/ and the font")
    parser.add_argument("--time-shim", help="the library that fixes time() for seeded games")
    parser.add_argument("--find-seed", help="the seed finder, to confirm what a seeded run holds")
    if extra:
        extra(parser)
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    args.root = os.path.abspath(args.root)
    for tool in ("time_shim", "find_seed"):
        if getattr(args, tool):
            setattr(args, tool, os.path.abspath(getattr(args, tool)))
    return args


def confirm_seed(args, seed, **expected):
    """Checks that the run from `seed` still holds what a test relies on (the run's code or its
    pictures may have changed since the seed was picked); returns everything find_seed tells."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    result = subprocess.run([args.find_seed, args.root, str(seed), "1"], stdout=subprocess.PIPE, text=True,
                            check=True, env=env)
    names, values = result.stdout.splitlines()[:2]
    events = dict(zip(names.split(), (int(v) for v in values.split())))
    differing = {name: (value, events[name]) for name, value in expected.items() if events[name] != value}
    if differing:
        raise SandboxError("the run from seed %d is no longer the one this test was written for "
                           "(expected, now): %r; pick a new seed with find_seed" % (seed, differing))
    return events


def run_checks(checks):
    """Runs named check functions in order; a failure names the check and ends the script."""
    failures = 0
    for check in checks:
        print("--", check.__name__, flush=True)
        try:
            check()
        except AssertionError as error:
            failures += 1
            print("FAILED:", check.__name__, "-", error, flush=True)
    print("%d passed, %d failed" % (len(checks) - failures, failures), flush=True)
    sys.exit(1 if failures else 0)


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result is not None and result is not False:
            return result
        time.sleep(POLL_INTERVAL)
    raise SandboxError("timed out after %.0f s waiting for %s" % (timeout, what))


class Sandbox:
    """One game process with its own Xvfb, its own PulseAudio (unless sound is off) and a
    scratch working folder. Use as a context manager."""

    def __init__(self, args, highscores=None, sound=True, files=None, seed=None, name="game", window_manager=False,
                 screen=None, preload=(), env=None, other_user=False, leak_check=True):
        """files maps paths under the working folder (such as "img/platform.png") to the bytes
        to put there instead of the game's own file, or to None to leave the file out. With
        window_manager, openbox manages the windows, as a desktop's window manager does. screen
        is the (width, height) of the X screen; preload lists libraries to preload into the game
        and env adds to its environment. With other_user, the game runs as user nobody (see
        as_other_user), from copies of itself and its files in the sandbox, in a working folder
        that user may write. Without leak_check, a sanitizer build skips its leak scan at exit,
        which takes seconds: for tests that time the way out."""
        self.args = args
        self.other_user = other_user
        self.leak_check = leak_check
        self.highscores_text = highscores
        self.sound = sound
        self.files = files or {}
        self.seed = seed
        self.name = name
        self.window_manager = window_manager
        self.screen = screen
        self.preload = list(preload)
        self.extra_env = env or {}
        self.processes = []
        self.game = None
        self.display = None

    # -- set-up and tear-down ------------------------------------------------------------

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="icerunner-e2e-%s-" % self.name)
        try:
            self._copy_helpers()
            self._make_shader_cache()
            self.workdir = self._make_workdir()
            self._start_xvfb()
            if self.window_manager:
                self._start_openbox()
            if self.sound:
                self._start_pulseaudio()
                self._start_recording()
            return self
        except BaseException:
            self._stop_all()
            raise

    def __exit__(self, kind, value, traceback):
        self._stop_all()
        failed = kind is not None and not (kind is SystemExit and value.code == 0)
        if failed or os.environ.get("ICERUNNER_E2E_KEEP"):
            print("screenshots, recording and logs kept in", self.folder, flush=True)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _path(self, *parts):
        return os.path.join(self.folder, *parts)

    def _start(self, command, log, env=None, **options):
        with open(self._path(log), "wb") as output:
            process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, env=env, **options)
        self.processes.append(process)
        return process

    def _stop_all(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    def _copy_helpers(self):
        """Copies what the game process reads from the build and source trees into the sandbox,
        where another user can read it too: the tests may run in a private folder."""
        self.suppressions = shutil.copy(os.path.join(HERE, "lsan.supp"), self._path("lsan.supp"))
        if self.args.time_shim:
            self.time_shim = shutil.copy(self.args.time_shim, self._path("fixed_time.so"))
        if self.other_user:
            self.game_copy = shutil.copy(self.args.game, self._path("icerunner"))
            os.chmod(self.folder, 0o755)

    def _make_shader_cache(self):
        """The graphics driver's shader cache is the sandbox's own (the driver finds the user's
        home without HOME), empty as on a new machine, and open to every user, as /tmp is."""
        self.cache = self._path("cache")
        os.mkdir(self.cache)
        os.chmod(self.cache, 0o1777)

    def _make_workdir(self):
        # The game gets a home of its own too, so nothing of the user's settings reaches it.
        os.mkdir(self._path("home"), 0o700)
        workdir = self._path("work")
        os.mkdir(workdir)
        if self.other_user:
            os.chmod(workdir, 0o777)
        for entry in ("img", "audio", "fp_default.ttf"):
            self._lay_out(entry, workdir)
        if self.highscores_text is not None:
            with open(os.path.join(workdir, "highscores.txt"), "w") as table:
                table.write(self.highscores_text)
        return workdir

    def _lay_out(self, entry, workdir):
        """Links an entry of the repository into the working folder; a folder holding files to
        change is made anew, with links to the files that stay."""
        source, target = os.path.join(self.args.root, entry), os.path.join(workdir, entry)
        if entry in self.files:
            if self.files[entry] is not None:
                with open(target, "wb") as replaced:
                    replaced.write(self.files[entry])
        elif any(path.startswith(entry + "/") for path in self.files):
            os.mkdir(target)
            for name in os.listdir(source):
                self._lay_out(entry + "/" + name, workdir)
        elif self.other_user:
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, target)
        else:
            os.symlink(source, target)

    def _start_xvfb(self):
        reader, writer = os.pipe()
        try:
            # A window manager frames the window, and shrinks a frame that does not fit the screen.
            size = self.screen or (DESKTOP_SIZE if self.window_manager else (WIDTH, HEIGHT))
            self._start(["Xvfb", "-displayfd", str(writer), "-screen", "0", "%dx%dx24" % size,
                         "-nolisten", "tcp", "-noreset"], "xvfb.log", pass_fds=(writer,))
        finally:
            os.close(writer)
        with os.fdopen(reader) as announced:
            number = announced.readline().strip()
        if not number:
            raise SandboxError("Xvfb did not start; see its log")
        self.display = ":" + number

    def _x_env(self):
        return dict(os.environ, DISPLAY=self.display, HOME=self._path("home"))

    def _start_openbox(self):
        self._start(["openbox", "--sm-disable"], "openbox.log", env=self._x_env())
        wait_until(lambda: self.wmctrl("-m", check=False) is not None, 10, "the window manager")

    def wmctrl(self, *arguments, check=True):
        """Asks the window manager as a desktop does (wmctrl -c closes a window as its close
        button does); returns the output, or None when wmctrl failed and check is false."""
        result = subprocess.run(["wmctrl"] + list(arguments), env=self._x_env(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            if check:
                raise SandboxError("wmctrl %s failed: %s" % (" ".join(arguments), result.stderr))
            return None
        return result.stdout

    def _pulse_env(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self._path("runtime"), HOME=self._path("home"),
                   PULSE_SERVER="unix:" + self._path("runtime", "pulse", "native"))
        env.pop("DISPLAY", None)
        return env

    def _start_pulseaudio(self):
        os.mkdir(self._path("runtime"), 0o700)
        env = self._pulse_env()
        self._start(["pulseaudio", "--system=false", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--disallow-exit", "--log-target=stderr",
                     "--load=module-native-protocol-unix",
                     "--load=module-null-sink sink_name=%s rate=%d channels=%d" % (SINK, SAMPLE_RATE, RECORDING_CHANNELS)],
                    "pulseaudio.log", env=env)
        wait_until(lambda: self._pactl("info"), 10, "the sound server")
        if not self._pactl("set-default-sink", SINK):
            raise SandboxError("could not make the null sink the default")

    def _pactl(self, *arguments):
        result = subprocess.run(["pactl"] + list(arguments), env=self._pulse_env(),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return True if result.returncode == 0 else None

    def _start_recording(self):
        self.recording_file = self._path("recording.raw")
        with open(self.recording_file, "wb") as raw:
            process = subprocess.Popen(["parec", "--device=%s.monitor" % SINK, "--format=s16le",
                                        "--rate=%d" % SAMPLE_RATE, "--channels=%d" % RECORDING_CHANNELS, "--raw",
                                        "--latency-msec=%d" % RECORDING_LATENCY_MS],
                                       stdout=raw, stderr=subprocess.DEVNULL, env=self._pulse_env())
        self.processes.append(process)
        self.parec = process
        # The recording must be running before the game makes its first sound.
        wait_until(lambda: os.path.getsize(self.recording_file) > 0 or None, 10, "the recording to start")

    # -- the game -------------------------------------------------------------------------

    def game_env(self):
        env = dict(os.environ, DISPLAY=self.display, HOME=self._path("home"), XDG_CACHE_HOME=self.cache)
        env["ASAN_OPTIONS"] = "verify_asan_link_order=0:%s%s" % (
            "" if self.leak_check else "detect_leaks=0:", env.get("ASAN_OPTIONS", ""))
        # Leak reports are judged from the game's output (see without_unloaded_module_leaks),
        # so they do not change its exit status.
        env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0:exitcode=0:%s" % (
            self.suppressions, env.get("LSAN_OPTIONS", ""))
        if self.sound:
            env.update(XDG_RUNTIME_DIR=self._path("runtime"),
                       PULSE_SERVER="unix:" + self._path("runtime", "pulse", "native"))
        else:
            self._cut_off_sound(env)
        preload = list(self.preload)
        if self.seed is not None:
            if not self.args.time_shim:
                raise SandboxError("a seeded game needs --time-shim")
            preload.insert(0, self.time_shim)
            env["ICERUNNER_FIXED_TIME"] = str(self.seed)
        if preload:
            env["LD_PRELOAD"] = ":".join(preload)
        env.update(self.extra_env)
        return env

    def _cut_off_sound(self, env):
        """No sound server and no other route to a sound card. A machine with no card keeps
        ALSA's own configuration, which then looks for a card that is not there, as it does for
        a player without sound; elsewhere ALSA is given an empty one."""
        runtime = self._path("no-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(PULSE_SERVER="unix:" + self._path("no-such-socket"), XDG_RUNTIME_DIR=runtime)
        if has_sound_card():
            empty_config = self._path("empty-alsa.conf")
            open(empty_config, "w").close()
            env["ALSA_CONFIG_PATH"] = empty_config

    def start_game(self, wrapper=()):
        """Starts the game, after the words of `wrapper` (such as a command it runs under)."""
        if self.other_user:
            command = as_other_user(list(wrapper) + [self.game_copy])
        else:
            command = list(wrapper) + [self.args.game]
        self.stdout_file = self._path("game.stdout")
        self.stderr_file = self._path("game.stderr")
        with open(self.stdout_file, "wb") as out, open(self.stderr_file, "wb") as err:
            self.game = subprocess.Popen(command, cwd=self.workdir, env=self.game_env(),
                                         stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        self.started_at = time.monotonic()
        return self.game

    def find_window(self, timeout=30):
        """Waits until the game's window is mapped and gives it the keyboard focus."""
        def mapped_window():
            self.require_running()
            result = self._xdotool("search", "--onlyvisible", "--name", "^%s$" % WINDOW_TITLE, check=False)
            return result.split()[0] if result.strip() else None
        self.window = wait_until(mapped_window, timeout, "the game's window")
        self._xdotool("windowfocus", "--sync", self.window)
        return self.window

    def require_running(self):
        if self.game.poll() is not None:
            raise SandboxError("the game exited with status %d; stderr: %r" % (self.game.returncode, self.stderr()))

    def _xdotool(self, *arguments, check=True):
        result = subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=self.display),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if check and result.returncode != 0:
            raise SandboxError("xdotool %s failed: %s" % (" ".join(arguments), result.stderr))
        return result.stdout

    def minimise(self):
        """Minimises the game's window as the desktop's button does."""
        self._xdotool("windowminimize", "--sync", self.window)

    def key_down(self, key):
        self.require_running()
        self._xdotool("keydown", key)

    def key_up(self, key):
        self._xdotool("keyup", key)

    def press_keys(self, keys):
        """A key combination such as "alt+Return", pressed and released at once."""
        self.require_running()
        self._xdotool("key", keys)

    def xdotool(self, *arguments):
        return self._xdotool(*arguments)

    def press(self, key, hold=0.05):
        """One real press: the game sees a key-down and, a moment later, a key-up. Returns the
        time of the release."""
        self.key_down(key)
        time.sleep(hold)
        self.key_up(key)
        return time.monotonic()

    def screenshot(self):
        """The whole screen as an H x W x 3 array of uint8; under a window manager, which frames
        and moves the window, the game's window alone."""
        path = self._path("screen.bmp")
        window = self.window if self.window_manager else "root"
        subprocess.run(["import", "-display", self.display, "-window", window, "-depth", "8", path], check=True,
                       stderr=subprocess.DEVNULL)
        with Image.open(path) as picture:
            return np.asarray(picture.convert("RGB"))

    def save_screenshot(self, shot, name):
        """Keeps a screenshot in the sandbox folder, which is kept when a test fails."""
        Image.fromarray(shot).save(self._path(name + ".png"))

    def wait_for_screen(self, is_shown, what, timeout=20):
        """Polls screenshots until is_shown(shot) holds; returns that screenshot."""
        def shown():
            self.require_running()
            shot = self.screenshot()
            return shot if is_shown(shot) else None
        try:
            shot = wait_until(shown, timeout, what)
        except SandboxError:
            self.save_screenshot(self.screenshot(), "timed-out")
            raise
        self.save_screenshot(shot, what.replace(" ", "-"))
        return shot

    def wait_exit(self, timeout=30):
        try:
            return self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise SandboxError("the game did not exit within %d s" % timeout)

    def run_to_exit(self, timeout=60):
        """Starts the game and waits for it to end on its own (start-up failures)."""
        self.start_game()
        return self.wait_exit(timeout)

    def stdout(self):
        with open(self.stdout_file, "rb") as out:
            return out.read().decode(errors="replace")

    def stderr(self):
        with open(self.stderr_file, "rb") as err:
            return err.read().decode(errors="replace")

    def output(self):
        """Everything the game printed, less leak reports about code unloaded before it exited."""
        return self.stdout() + without_unloaded_module_leaks(self.stderr())

    def highscores(self):
        """The score file as a list of lines, or None when there is none."""
        path = os.path.join(self.workdir, "highscores.txt")
        if not os.path.exists(path):
            return None
        with open(path) as table:
            return table.read().splitlines()

    def recording(self, tail=1.0):
        """Stops the recording after `tail` seconds more and returns it as mono floats in -1 .. 1."""
        time.sleep(tail)
        self.parec.send_signal(signal.SIGTERM)
        self.parec.wait(timeout=5)
        raw = np.fromfile(self.recording_file, dtype="<i2")
        raw = raw[: len(raw) // RECORDING_CHANNELS * RECORDING_CHANNELS].reshape(-1, RECORDING_CHANNELS)
        return raw.astype(np.float64).mean(axis=1) / 32768.0
