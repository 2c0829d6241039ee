# Sourced by the benchmark scripts.
# start_private_xvfb DISPLAY LOG VARIABLE [SIZE]: starts an Xvfb with a screen of SIZE (default
# 1280x720) on DISPLAY, logging to LOG, and sets xvfb to its process id; stops the script when
# DISPLAY is taken (VARIABLE picks another) or the server does not come up.
start_private_xvfb()
{
    local display=$1 log=$2 variable=$3 size=${4:-1280x720}
    if [[ -e /tmp/.X11-unix/X${display#:} ]]; then
        echo "display $display is taken: pick another with $variable" >&2
        exit 1
    fi
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [[ -S /tmp/.X11-unix/X${display#:} ]] && return
        sleep 0.1
    done
    echo "Xvfb $display did not start" >&2
    exit 1
}
