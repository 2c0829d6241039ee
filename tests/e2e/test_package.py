"""The Debian package as a player gets it: unpacked (no root rights, no system install), its
icerunner command started from an unrelated working folder with a fresh home, a seeded run played
to game over with real key presses, then quit. Everything the game keeps must land in the player's
data folder and nowhere else, and a second start must find the scores again."""

import glob
import os
import shutil
import subprocess

import harness
import screens
from harness import Sandbox
from test_run import DEATH_TICK, DISTANCE, SEED

LAUNCHER = "usr/games/icerunner"
PLAYER_DIR = ".local/share/icerunner"
# What the launcher and the game may leave in the player's data folder: links to the installed
# pictures, sounds and font, and the score table.
PLAYER_FILES = {"img", "audio", "fp_default.ttf", "highscores.txt"}
READ_ONLY_FAILURE = "icerunner: could not save high scores to highscores.txt: Permission denied"
TABLE_SIZE = 10
RUN_TIMEOUT = 30


def arguments(parser):
    parser.add_argument("--package-dir", required=True, help="where scripts/package.sh wrote the package")


def the_package(folder):
    found = glob.glob(os.path.join(folder, "icerunner_*.deb"))
    screens.require(len(found) == 1, "expected one icerunner package in %s, found %r" % (folder, found))
    return found[0]


def files_naming(tree, text):
    """The files under `tree` whose bytes hold `text`."""
    needle = text.encode()
    found = []
    for folder, _, files in os.walk(tree):
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                with open(path, "rb") as content:
                    if needle in content.read():
                        found.append(os.path.relpath(path, tree))
    return found


def snapshot(tree):
    """Every path under `tree` with what it is: a change to any file or link shows."""
    entries = {}
    for folder, folders, files in os.walk(tree):
        for name in folders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            link = os.readlink(path) if os.path.islink(path) else None
            entries[os.path.relpath(path, tree)] = (status.st_mode, status.st_size, status.st_mtime_ns, link)
    return entries


class InstalledGame(Sandbox):
    """The sandbox with the unpacked package's launcher as the game, an empty working folder and a
    fresh home for the player. No sound device: the package must be quiet without one too."""

    def __init__(self, args):
        super().__init__(args, sound=False, seed=SEED, name="package")

    def _make_workdir(self):
        self.player_home = self._path("player-home")
        os.mkdir(self.player_home, 0o700)
        workdir = self._path("work")
        os.mkdir(workdir)
        return workdir

    def unpack(self, package):
        self.tree = self._path("unpacked")
        subprocess.run(["dpkg-deb", "-x", package, self.tree], check=True)
        self.args.game = os.path.join(self.tree, LAUNCHER)

    def game_env(self):
        env = super().game_env()
        env["HOME"] = self.player_home
        env.pop("XDG_DATA_HOME", None)
        return env

    def highscores(self):
        path = os.path.join(self.player_home, PLAYER_DIR, "highscores.txt")
        if not os.path.exists(path):
            return None
        with open(path) as table:
            return table.read().splitlines()

    def home_contents(self):
        return sorted(snapshot(self.player_home))

    def start_read_only(self):
        """Starts the launcher with the player's folder made read-only: as another user when this
        is root, whom permissions do not stop."""
        player = os.path.join(self.player_home, PLAYER_DIR)
        for folder in (self.folder, self.player_home, os.path.dirname(os.path.dirname(player)),
                       os.path.dirname(player)):
            os.chmod(folder, 0o755)
        os.chmod(player, 0o555)
        command = harness.as_other_user([self.args.game])
        self.stdout_file = self._path("read-only.stdout")
        self.stderr_file = self._path("read-only.stderr")
        with open(self.stdout_file, "wb") as out, open(self.stderr_file, "wb") as err:
            self.game = subprocess.Popen(command, cwd=self.workdir, env=self.game_env(), stdout=out, stderr=err,
                                         stdin=subprocess.DEVNULL)
        return self.game


def launcher_failures(sandbox):
    """Starts the unpacked launcher where it cannot work; returns (case, status, stderr, expected
    words) for each. None of these gets as far as the game, so none needs a display."""
    scratch = os.path.join(sandbox.folder, "failures")
    os.mkdir(scratch)
    in_the_way = os.path.join(scratch, "a-file")
    open(in_the_way, "w").close()
    alone = os.path.join(scratch, "alone", LAUNCHER)
    os.makedirs(os.path.dirname(alone))
    shutil.copy(sandbox.args.game, alone)
    home = os.path.join(scratch, "home")
    os.mkdir(home)
    base = {name: value for name, value in os.environ.items() if not name.startswith("XDG_")}
    base["HOME"] = home
    cases = [
        ("no home", sandbox.args.game, {"HOME": None}, ["HOME is not set"]),
        ("data folder that cannot be made", sandbox.args.game, {"XDG_DATA_HOME": in_the_way},
         ["cannot make", in_the_way + "/icerunner", "Not a directory"]),
        ("launcher without its data", alone, {}, ["game data not found", os.path.join(scratch, "alone", "usr")]),
        ("no font anywhere", sandbox.args.game, {"XDG_DATA_DIRS": scratch}, ["font not found", "fonts-dotgothic16"]),
    ]
    results = []
    for case, launcher, changes, words in cases:
        env = dict(base)
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        result = subprocess.run([launcher], cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=30)
        results.append((case, result.returncode, result.stdout + result.stderr, words))
    return results


class Session:
    """What one start of the game showed and left behind."""

    def __init__(self, sandbox):
        self.sandbox = sandbox
        self.status = None
        self.output = None

    def start(self, root):
        self.sandbox.start_game()
        self.sandbox.find_window()
        shot = self.sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "startscreen.bmp")),
                                            "start screen")
        return screens.check_start_screen(shot, root)

    def quit(self):
        self.sandbox.press("Escape")
        self.status = self.sandbox.wait_exit()
        self.output = self.sandbox.output()


def play_to_game_over(sandbox, root):
    """Space, Enter, then the runner is left alone until the seeded run ends; Escape quits."""
    session = Session(sandbox)
    session.start(root)
    sandbox.press("space")
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "instructionsscreen.bmp")),
                            "instructions screen")
    sandbox.press("Return")
    sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen", timeout=RUN_TIMEOUT)
    session.quit()
    return session


def look_at_the_table(sandbox, root, table):
    """A second start: Tab shows the table kept from the first, Backspace and Escape quit."""
    session = Session(sandbox)
    layout = session.start(root)
    sandbox.press("Tab")
    shot = sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "highscoresscreen.bmp")),
                                   "high-score screen")
    sandbox.press("BackSpace")
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "startscreen.bmp")), "start screen again")
    session.quit()
    session.table_shot, session.layout, session.expected = shot, layout, table
    return session


def start_in_a_read_only_folder(sandbox, root):
    """A third start, with the player's folder read-only and its links right: the launcher leaves
    them alone and the game starts; at quit it says that the table cannot be saved."""
    session = Session(sandbox)
    links_before = snapshot(os.path.join(sandbox.player_home, PLAYER_DIR))
    sandbox.start_read_only()
    sandbox.find_window()
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "startscreen.bmp")),
                            "start screen in a read-only folder")
    session.quit()
    session.links_changed = snapshot(os.path.join(sandbox.player_home, PLAYER_DIR)) != links_before
    os.chmod(os.path.join(sandbox.player_home, PLAYER_DIR), 0o755)
    return session


def main():
    args = harness.parse_arguments(arguments)
    harness.confirm_seed(args, SEED, death_tick=DEATH_TICK, distance=DISTANCE, obstacle_tick=-1, spike_tick=-1,
                         snowball_tick=-1, snow_tick=-1)
    package = the_package(args.package_dir)
    with InstalledGame(args) as sandbox:
        sandbox.unpack(package)
        tree_before = snapshot(sandbox.tree)
        first = play_to_game_over(sandbox, args.root)
        table_after_run = sandbox.highscores()
        home_after_run = sandbox.home_contents()
        work_after_run = os.listdir(sandbox.workdir)
        tree_after_run = snapshot(sandbox.tree)
        expected_table = [DISTANCE] + [0] * (TABLE_SIZE - 1)
        second = look_at_the_table(sandbox, args.root, expected_table)
        read_only = start_in_a_read_only_folder(sandbox, args.root)
        failures = launcher_failures(sandbox)

        def both_starts_quit_cleanly():
            for name, session in (("first", first), ("second", second)):
                screens.require(session.status == 0, "the %s start exited with status %d" % (name, session.status))
                screens.require(session.output == "", "the %s start printed %r" % (name, session.output))

        def the_run_is_in_the_players_table():
            screens.require(table_after_run is not None, "no %s/highscores.txt after the run" % PLAYER_DIR)
            screens.require(len(table_after_run) == TABLE_SIZE,
                            "highscores.txt holds %d lines, not ten: %r" % (len(table_after_run), table_after_run))
            screens.require([int(line) for line in table_after_run] == expected_table,
                            "highscores.txt holds %r, not the run's %d m over an empty table"
                            % (table_after_run, DISTANCE))

        def nothing_written_elsewhere():
            screens.require(work_after_run == [], "the game wrote into its working folder: %r" % work_after_run)
            changed = sorted(set(tree_before.items()) ^ set(tree_after_run.items()))
            screens.require(not changed, "the unpacked package changed: %r" % changed)
            expected = [".local", ".local/share", PLAYER_DIR] + sorted(PLAYER_DIR + "/" + f for f in PLAYER_FILES)
            screens.require(home_after_run == expected, "the home holds %r, not only %r" % (home_after_run, expected))

        def no_build_paths_inside():
            naming = files_naming(sandbox.tree, args.root)
            screens.require(not naming, "files in the package name the source tree %s: %r" % (args.root, naming))

        def a_second_start_keeps_the_scores():
            screens.require(sandbox.highscores() == table_after_run,
                            "after a second start highscores.txt holds %r, not %r"
                            % (sandbox.highscores(), table_after_run))
            screens.check_highscore_screen(second.table_shot, args.root, second.layout, second.expected)

        def launcher_failures_say_why_in_one_line():
            for case, status, output, words in failures:
                screens.require(status != 0, "%s: the launcher exited with status 0" % case)
                lines = output.splitlines()
                screens.require(len(lines) == 1 and lines[0].startswith("icerunner: "),
                                "%s: the launcher printed %r, not one line" % (case, output))
                missing = [word for word in words if word not in lines[0]]
                screens.require(not missing, "%s: %r does not say %r" % (case, lines[0], missing))
                print("   %s: %s" % (case, lines[0]))

        def a_read_only_folder_with_the_right_links_starts():
            screens.require(not read_only.links_changed, "the launcher changed the read-only folder")
            screens.require(read_only.status == 1 and read_only.output.splitlines() == [READ_ONLY_FAILURE],
                            "in a read-only folder the game exited with status %d and printed %r"
                            % (read_only.status, read_only.output))

        harness.run_checks([launcher_failures_say_why_in_one_line, a_read_only_folder_with_the_right_links_starts,
                            both_starts_quit_cleanly, the_run_is_in_the_players_table, nothing_written_elsewhere,
                            no_build_paths_inside, a_second_start_keeps_the_scores])


if __name__ == "__main__":
    main()
