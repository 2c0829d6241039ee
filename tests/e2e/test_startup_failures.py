"""Start-up failures: a missing, unreadable or misshapen asset, or a missing font, stops the game
at start-up with one line on standard error naming the file, and a failure status."""

import io

from PIL import Image

import harness
import screens
from harness import Sandbox


def png(width, height):
    picture = io.BytesIO()
    Image.new("RGBA", (width, height), (200, 220, 240, 255)).save(picture, "PNG")
    return picture.getvalue()


# (what is wrong, the files laid out differently, the file the message must name)
CASES = [
    ("a picture is missing", {"img/platform.png": None}, "img/platform.png"),
    ("a sound is missing", {"audio/guilestheme.ogg": None}, "audio/guilestheme.ogg"),
    ("a picture cannot be decoded", {"img/iceman_run.png": b"not a picture"}, "img/iceman_run.png"),
    ("the platform tile is too high", {"img/platform.png": png(128, 360)}, "img/platform.png"),
    ("a run sheet does not divide into eight frames", {"img/iceman_run.png": png(385, 64)}, "img/iceman_run.png"),
    ("the font is missing", {"fp_default.ttf": None}, "fp_default.ttf"),
]


def check_case(args, files, named):
    with Sandbox(args, files=files, name="startup") as sandbox:
        status = sandbox.run_to_exit()
        out, err = sandbox.stdout(), harness.without_unloaded_module_leaks(sandbox.stderr())
    screens.require(status != 0, "the game exited with status 0")
    screens.require(out == "", "printed on stdout: %r" % out)
    lines = err.splitlines()
    screens.require(len(lines) == 1 and named in lines[0],
                    "standard error should be one line naming %s, not %r" % (named, err))
    print("   status %d: %s" % (status, lines[0]))


def main():
    args = harness.parse_arguments()
    checks = []
    for what, files, named in CASES:
        def check(files=files, named=named):
            check_case(args, files, named)
        check.__name__ = what
        checks.append(check)
    harness.run_checks(checks)


if __name__ == "__main__":
    main()
