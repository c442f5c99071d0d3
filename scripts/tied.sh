# Ties what a script starts to the script's own process, so that it ends
# with the script however the script ends (SIGKILL too). Sourced by
# stand-in.sh and run.sh; defines run_tied and run_tied_group.

# Run as `run_tied COMMAND [ARGUMENT...] &` from the shell's own process:
# COMMAND takes the place of the background subshell, so that this shell is
# its parent, and the kernel sends it SIGTERM when that parent is gone,
# however it ended. A parent gone before COMMAND could ask for that shows in
# COMMAND's parent process number, and COMMAND is then not run.
run_tied() {
  exec setpriv --pdeathsig TERM -- bash -c '[ "$PPID" = "$1" ] || exit 1; shift; exec "$@"' tied "$$" "$@"
}

# run_tied_group COMMAND [ARGUMENT...]
#
# Runs COMMAND and waits for it, from the shell's own process; returns its
# exit status. COMMAND and every process it starts (a build: cmake, the build
# tool, the compilers) end with this shell: they run in a session of their
# own, led by a shell tied as run_tied ties a command, which sends SIGTERM
# to their whole process group when it is told that this shell is gone. The
# build tool passes that on to the steps it runs in groups of their own.
run_tied_group() {
  (exec setpriv --pdeathsig TERM -- setsid bash -c '
    [ "$PPID" = "$1" ] || exit 1
    shift
    trap "trap - TERM; kill -TERM 0" TERM
    "$@" &
    wait "$!"' tied "$$" "$@") &
  wait "$!"
}
