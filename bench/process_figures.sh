# Shared by the benchmark scripts that run programs on a display of their own and
# measure them from outside; sourced, not run.

# A display number nobody uses, or nothing.
free_display() {
    local n
    for n in $(seq 90 140); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then echo ":$n"; return; fi
    done
}

# CPU time of every live thread in milliseconds (the scheduler's own count, finer
# than the 10 ms clock ticks of /proc/PID/stat).
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%.0f", s / 1e6 }'; }

# Context switches of every thread: each is a wake-up or a preemption.
switches() {
    cat /proc/"$1"/task/*/status 2> /dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
