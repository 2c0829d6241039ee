"""The score file where other users and other copies have been: a read-only lock file an earlier
version left, a folder the player may write but not list, and another copy stopped while it held
the table's lock. The first two save every run and leave only the table; the third never freezes
the game for long, and a stop request still ends it at once, saying the table was not saved."""

import os
import signal
import subprocess
import sys
import time

import harness
import screens
from harness import Sandbox
from test_desktop import to_run

OLD_LOCK = "highscores.txt.lock"
ASSETS = {"img", "audio", "fp_default.ttf"}
SYNC_FAILURE = "icerunner: could not sync the folder of highscores.txt: Permission denied"
LOCK_FAILURE = "icerunner: could not save high scores to highscores.txt: Resource temporarily unavailable"
# A write waits a second for the lock, and the quit that follows a death writes once more.
STOP_WITHIN = 3.0
TABLE_BEFORE = [50] + [0] * 9
# Locks the table and stops itself, as a copy stopped in the middle of a write would.
HOLDER = """
import fcntl, os, signal
table = open("highscores.txt")
fcntl.flock(table, fcntl.LOCK_EX)
print("locked", flush=True)
os.kill(os.getpid(), signal.SIGSTOP)
"""


class Start:
    """What one start of the game showed, printed and left."""

    over_lines = status = output = table = folder = None
    stopped_in = None


def table_text(scores):
    return "".join("%d\n" % score for score in scores)


def start(sandbox, root):
    sandbox.start_game()
    sandbox.find_window()
    sandbox.wait_for_screen(screens.is_showing(screens.load_picture(root, "startscreen.bmp")), "start screen")


def end_run(sandbox):
    """Gives up the run with the comma key; returns the game-over screen's lines of text."""
    sandbox.press("comma")
    shot = sandbox.wait_for_screen(screens.is_game_over_screen, "game-over screen")
    return screens.text_lines(shot.max(axis=2) > screens.SAME_COLOUR, shot)


def play_and_quit(sandbox, root):
    seen = Start()
    start(sandbox, root)
    to_run(sandbox, root)
    seen.over_lines = end_run(sandbox)
    sandbox.press("Escape")
    seen.status = sandbox.wait_exit()
    seen.output = sandbox.output()
    seen.table = [int(line) for line in sandbox.highscores() or []]
    seen.folder = set(os.listdir(sandbox.workdir))
    return seen


def with_an_old_read_only_lock(args):
    with Sandbox(args, sound=False, other_user=True, highscores=table_text(TABLE_BEFORE), name="old-lock") as sandbox:
        lock = os.path.join(sandbox.workdir, OLD_LOCK)
        open(lock, "w").close()
        os.chmod(lock, 0o444)
        return play_and_quit(sandbox, args.root)


def in_a_folder_that_cannot_be_listed(args):
    with Sandbox(args, sound=False, other_user=True, highscores=table_text(TABLE_BEFORE),
                 name="unlisted-folder") as sandbox:
        os.chmod(sandbox.workdir, 0o333)
        try:
            return play_and_quit(sandbox, args.root)
        finally:
            os.chmod(sandbox.workdir, 0o755)


def hold_the_lock(sandbox):
    holder = subprocess.Popen([sys.executable, "-c", HOLDER], cwd=sandbox.workdir, stdout=subprocess.PIPE, text=True)
    sandbox.processes.append(holder)
    if holder.stdout.readline().strip() != "locked":
        raise harness.SandboxError("the lock holder did not take the lock")
    return holder


def with_the_lock_held_by_a_stopped_copy(args):
    """A run ends while the lock is held; the next is given up and the game told to stop at once."""
    seen = Start()
    with Sandbox(args, sound=False, highscores=table_text(TABLE_BEFORE), name="held-lock",
                 leak_check=False) as sandbox:
        holder = hold_the_lock(sandbox)
        start(sandbox, args.root)
        to_run(sandbox, args.root)
        seen.over_lines = end_run(sandbox)
        sandbox.press("space")
        sandbox.wait_for_screen(lambda shot: not screens.is_game_over_screen(shot), "second run")
        sandbox.press("comma")
        asked = time.monotonic()
        sandbox.game.send_signal(signal.SIGTERM)
        seen.status = sandbox.wait_exit()
        seen.stopped_in = time.monotonic() - asked
        seen.output = sandbox.output()
        seen.table = [int(line) for line in sandbox.highscores() or []]
        holder.kill()
    return seen


def main():
    args = harness.parse_arguments()
    old_lock = with_an_old_read_only_lock(args)
    unlisted = in_a_folder_that_cannot_be_listed(args)
    held = with_the_lock_held_by_a_stopped_copy(args)

    def require_saved(seen, what, printed):
        screens.require(seen.status == 0, "%s: exit status %d" % (what, seen.status))
        screens.require(seen.output.splitlines() == printed, "%s: printed %r" % (what, seen.output))
        screens.require_lines(seen.over_lines, 4, "%s: game-over screen" % what)
        recorded = [score for score in seen.table if score not in TABLE_BEFORE]
        screens.require(len(seen.table) == len(TABLE_BEFORE) and len(recorded) == 1 and recorded[0] > 0,
                        "%s: highscores.txt holds %r, not the run beside %r" % (what, seen.table, TABLE_BEFORE))
        print("   %s: saved %r" % (what, recorded))

    def an_old_read_only_lock_file_neither_stops_the_save_nor_stays():
        require_saved(old_lock, "old lock file", [])
        screens.require(old_lock.folder == ASSETS | {"highscores.txt"},
                        "the working folder holds %r" % sorted(old_lock.folder))

    def a_folder_that_cannot_be_listed_saves_and_only_says_it_cannot_sync():
        require_saved(unlisted, "unlisted folder", [SYNC_FAILURE, SYNC_FAILURE])

    def a_held_lock_fails_the_save_and_a_stop_request_still_ends_the_game():
        screens.require_lines(held.over_lines, 5, "game-over screen while the lock is held")
        screens.require(held.status == 1, "exit status %d" % held.status)
        screens.require(held.stopped_in <= STOP_WITHIN, "the game took %.1f s to stop" % held.stopped_in)
        screens.require(held.output.splitlines() == [LOCK_FAILURE] * 3, "printed %r" % held.output)
        screens.require(held.table == TABLE_BEFORE, "highscores.txt holds %r" % held.table)
        print("   stopped %.1f s after SIGTERM" % held.stopped_in)

    harness.run_checks([an_old_read_only_lock_file_neither_stops_the_save_nor_stays,
                        a_folder_that_cannot_be_listed_saves_and_only_says_it_cannot_sync,
                        a_held_lock_fails_the_save_and_a_stop_request_still_ends_the_game])


if __name__ == "__main__":
    main()
