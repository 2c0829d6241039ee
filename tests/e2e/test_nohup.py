"""The game started under nohup, as from a terminal the player means to close: the hang-up that
closing the terminal sends does not end it, and it plays and quits as usual."""

import signal
import time

import harness
import screens
from harness import Sandbox

# Many ticks: a noted stop signal ends the game at the next one.
AFTER_HANGUP = 0.5


def main():
    args = harness.parse_arguments()
    picture = lambda name: screens.is_showing(screens.load_picture(args.root, name))
    with Sandbox(args, sound=False, name="nohup") as sandbox:
        sandbox.start_game(wrapper=["nohup"])
        sandbox.find_window()
        sandbox.wait_for_screen(picture("startscreen.bmp"), "start screen")
        sandbox.game.send_signal(signal.SIGHUP)
        time.sleep(AFTER_HANGUP)
        running_after_hangup = sandbox.game.poll() is None
        if running_after_hangup:
            sandbox.press("Tab")
            sandbox.wait_for_screen(picture("highscoresscreen.bmp"), "high-score screen")
            sandbox.press("BackSpace")
            sandbox.wait_for_screen(picture("startscreen.bmp"), "start screen again")
            sandbox.press("Escape")
        status = sandbox.wait_exit()
        output = sandbox.output()

    def a_hang_up_does_not_end_the_game():
        screens.require(running_after_hangup, "the game ended on SIGHUP with status %d" % status)

    def it_quits_as_usual():
        screens.require(status == 0 and output == "", "exit status %d, printed %r" % (status, output))

    harness.run_checks([a_hang_up_does_not_end_the_game, it_quits_as_usual])


if __name__ == "__main__":
    main()
