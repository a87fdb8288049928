#!/usr/bin/env python3
"""Opens the folders on the way to some paths for a user to pass, for as long as it runs.

    scripts/open-way-for-user.py --user UID PATH...

Each path is resolved to its real path (links followed), then walked from "/" one folder at a
time, each opened without following a link, below the descriptor of the folder before it. A
folder the user (with the group of the same number and no others) may not pass gets the
execute bit of the class that user falls in (owner, group or others), through its descriptor,
and is named on a line of its own on the standard error; before the change, the standard output
gets "opening MODE PATH" (the mode before, in octal), so that the caller can name what stays
open should this program be killed. Then the program writes "ready" on the standard output and
waits for the end of its standard input, or for SIGINT, SIGTERM or SIGHUP, and takes each added
bit away again through the same descriptor. A link or another
folder put at one of these paths meanwhile is therefore never touched. Exit status 1 when a
folder on the way cannot be opened or changed, when a mode cannot be given back, or when a
signal ended the wait.
"""
import argparse
import os
import select
import signal
import stat
import sys

OPEN_FLAGS = os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class WayError(Exception):
    pass


def shown(path):
    """The path on one line: a control character, a backslash or a byte that is no UTF-8 escaped."""
    def one(c):
        code = ord(c)
        if 0xDC80 <= code <= 0xDCFF:
            return "\\x%02x" % (code - 0xDC00)
        if c == "\\":
            return "\\\\"
        if not c.isprintable():
            return "\\x%02x" % code if code < 0x100 else "\\u%04x" % code
        return c
    return "".join(one(c) for c in path)


def pass_bit(info, uid):
    """The execute bit that decides whether the user may pass the folder: only the bits of the
    first class the user falls in count. The tests run with the group of the user's number and
    no other (setpriv --regid, --clear-groups)."""
    if info.st_uid == uid:
        return stat.S_IXUSR
    if info.st_gid == uid:
        return stat.S_IXGRP
    return stat.S_IXOTH


def say(text):
    print("open-way-for-user: " + text, file=sys.stderr, flush=True)


def open_way(paths, uid, opened, stopping):
    """Walks each real path, adding the pass bit where it is missing; fills `opened` with
    (descriptor, added bit, path) before each change, so that any end can undo what was done."""
    seen = set()
    for given in paths:
        try:
            real = os.path.realpath(given, strict=True)
        except OSError as error:
            raise WayError("cannot resolve %s: %s" % (shown(given), error.strerror))
        path = "/"
        parent = os.open(path, OPEN_FLAGS)
        try:
            for name in [""] + [part for part in real.split("/") if part]:
                if stopping[0]:
                    return
                try:
                    if name:
                        path = os.path.join(path, name)
                        folder = os.open(name, OPEN_FLAGS, dir_fd=parent)
                        os.close(parent)
                        parent = folder
                    info = os.fstat(parent)
                    if (info.st_dev, info.st_ino) in seen:
                        continue
                    seen.add((info.st_dev, info.st_ino))
                    bit = pass_bit(info, uid)
                    if info.st_mode & bit:
                        continue
                    mode = stat.S_IMODE(info.st_mode)
                    opened.append((os.dup(parent), bit, path))
                    print("opening %04o %s" % (mode, shown(path)), flush=True)
                    os.fchmod(parent, mode | bit)
                except OSError as error:
                    raise WayError("cannot open the way through %s: %s" %
                                   (shown(path), error.strerror))
                say("opened for user %d to pass during the run (mode %04o, now %04o): %s" %
                    (uid, mode, mode | bit, shown(path)))
        finally:
            os.close(parent)


def give_back(opened):
    """Takes each added bit away again, the last opened first, leaving any other change made
    meanwhile; False when one could not be."""
    sound = True
    for folder, bit, path in reversed(opened):
        try:
            mode = stat.S_IMODE(os.fstat(folder).st_mode)
            if mode & bit:
                os.fchmod(folder, mode & ~bit)
        except OSError as error:
            say("could not give back the mode of %s: %s" % (shown(path), error.strerror))
            sound = False
        os.close(folder)
    return sound


def wait_for_end(stopping, wakeup):
    """Until the standard input ends or an ending signal comes."""
    while not stopping[0]:
        ready, _, _ = select.select([0, wakeup], [], [])
        if 0 in ready and not os.read(0, 4096):
            return


def main():
    parser = argparse.ArgumentParser(description="Opens the way to paths for a user to pass.")
    parser.add_argument("--user", type=int, required=True)
    parser.add_argument("paths", nargs="+")
    arguments = parser.parse_args()

    # The handler only notes the signal, so that nothing can cut the giving back short.
    stopping = [False]

    def stop(number, frame):
        stopping[0] = True

    wakeup, wake = os.pipe2(os.O_NONBLOCK | os.O_CLOEXEC)
    signal.set_wakeup_fd(wake, warn_on_full_buffer=False)
    for number in ENDING_SIGNALS:
        signal.signal(number, stop)
    opened = []
    status = 0
    try:
        open_way(arguments.paths, arguments.user, opened, stopping)
        if not stopping[0]:
            print("ready", flush=True)
            wait_for_end(stopping, wakeup)
    except WayError as error:
        say(str(error))
        status = 1
    except OSError as error:
        say("stopped early: %s" % error.strerror)
        status = 1
    finally:
        if not give_back(opened):
            status = 1
    if stopping[0]:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
