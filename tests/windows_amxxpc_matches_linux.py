#!/usr/bin/env python3
"""windows_amxxpc_matches_linux.py WINDOWS_AMXX WINE_RUN GOLDEN_DIR

Each AMX Mod X compiler cross-built for Windows (WINDOWS_AMXX/<version>/
amxxpc.exe, run in Wine by WINE_RUN) against the same version built for
Linux ($AMXX_BUILD/<version>/amxxpc), on every GOLDEN_DIR/*.sma, the design's
plugin that neither compiles among them: the same messages and exit code, and
for a plugin written the same header, code and data. The debug information
that follows them is not compared: it names the include files by their
paths, and the compiler leaves unused bytes there uninitialised. Then each Windows plugin plays a round in AMX Mod X's
Pawn machine ($AMXX_BUILD/vm/amxrun) and must log what the Linux one logs.

Exits 1 listing every difference; 77 when the Linux compilers or the Pawn
machine are missing, unless VIPMENU_REQUIRE_AMXX=1 makes that a failure.
"""
import difflib
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

VERSIONS = ["1.10", "1.9", "1.8.2"]
# A VIP opens the menu, takes two entries, and a round starts.
EVENTS = ["flags 1 262144", "alive 1 1", "cmd 1 adminmenu", "menu 1 0", "menu 1 3",
          "event CurWeapon 1", "round", "cmd 1 adminmenu", "menu 1 1"]
TIMEOUT = 60


def program(path):
    """The AMX image's header, code and data (amxxpc.cpp writes the file: a
    7-byte header, one 17-byte entry, the image compressed with zlib)."""
    with open(path, "rb") as f:
        data = f.read()
    magic, version, plugins = struct.unpack_from("<IHB", data, 0)
    if (magic, version, plugins) != (0x414D5858, 0x0300, 1):
        raise ValueError("no AMXX 0x0300 header with one plugin")
    _cell, disk, image_size, _memory, offset = struct.unpack_from("<BIIII", data, 7)
    image = zlib.decompress(data[offset:offset + disk])
    if len(image) != image_size:
        raise ValueError("the image inflates to %d bytes, not %d" % (len(image), image_size))
    size = struct.unpack_from("<i", image, 0)[0]
    return image[:size]


def run(command, cwd):
    try:
        p = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, ["no answer in %d s" % TIMEOUT]
    return p.returncode, p.stdout.decode("utf-8", "replace").replace("\r\n", "\n").split("\n")


def diff(a, b, a_name, b_name):
    return "\n".join(difflib.unified_diff(a, b, a_name, b_name, lineterm=""))


def vm_log(amxrun, plugin):
    status, lines = run([amxrun, plugin] + EVENTS, os.path.dirname(plugin))
    # The first line names the file and its compressed size, which the debug
    # information's garbage changes.
    return status, [line for line in lines if not line.startswith("# " + plugin)]


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    windows, wine_run, golden = (os.path.abspath(a) for a in sys.argv[1:])
    linux = os.environ.get("AMXX_BUILD", "")
    amxrun = os.path.join(linux, "vm", "amxrun")
    missing = [p for p in [os.path.join(linux, v, "amxxpc") for v in VERSIONS] + [amxrun]
               if not linux or not os.access(p, os.X_OK)]
    if missing:
        why = "AMXX_BUILD is not set" if not linux else "missing: " + " ".join(missing)
        print("no Linux AMX Mod X compilers and Pawn machine to compare with (%s)" % why)
        return 1 if os.environ.get("VIPMENU_REQUIRE_AMXX") == "1" else 77
    sources = sorted(glob.glob(os.path.join(golden, "*.sma")))
    faults = []
    with tempfile.TemporaryDirectory() as work:
        for version in VERSIONS:
            exe = os.path.join(windows, version, "amxxpc.exe")
            if not os.path.isfile(exe):
                faults.append("%s: no %s (tools/windows/build-amxxpc builds it)" % (version, exe))
                continue
            compiled = 0
            for source in sources:
                name = os.path.basename(source)[:-len(".sma")]
                case = "%s %s" % (version, name)
                out = {}
                for system, command in [
                        ("windows", [wine_run, "--no-runtime", exe]),
                        ("linux", [os.path.join(linux, version, "amxxpc")])]:
                    # Each compiles a copy in a folder of its own, by bare
                    # names, so that the messages name the files alike.
                    folder = os.path.join(work, system, version)
                    os.makedirs(folder, exist_ok=True)
                    shutil.copy(source, folder)
                    status, lines = run(command + [name + ".sma", "-o" + name + ".amxx"], folder)
                    out[system] = (status, lines, os.path.join(folder, name + ".amxx"))
                (w_status, w_lines, w_plugin), (l_status, l_lines, l_plugin) = out["windows"], out["linux"]
                if (w_status, w_lines) != (l_status, l_lines):
                    faults.append("%s: the messages or exit code differ (Windows %s, Linux %s):\n%s" % (
                        case, w_status, l_status, diff(l_lines, w_lines, "linux", "windows")))
                if os.path.exists(w_plugin) != os.path.exists(l_plugin):
                    faults.append("%s: a plugin written on one system only" % case)
                if not os.path.exists(l_plugin):
                    continue
                try:
                    w_program = program(w_plugin)
                    l_program = program(l_plugin)
                except (OSError, ValueError, zlib.error) as e:
                    faults.append("%s: unreadable plugin: %s" % (case, e))
                    continue
                if w_program != l_program:
                    at = next((i for i, (a, b) in enumerate(zip(w_program, l_program)) if a != b),
                              min(len(w_program), len(l_program)))
                    faults.append("%s: header, code and data differ from byte %d (Windows %d bytes, Linux %d)" % (
                        case, at, len(w_program), len(l_program)))
                w_vm, l_vm = vm_log(amxrun, w_plugin), vm_log(amxrun, l_plugin)
                if w_vm != l_vm or w_vm[0] != 0:
                    faults.append("%s: the Pawn machine logs differently (exit %s, Linux %s):\n%s" % (
                        case, w_vm[0], l_vm[0], diff(l_vm[1], w_vm[1], "linux", "windows")))
                elif not any(line.startswith("show_menu(") for line in w_vm[1]):
                    faults.append("%s: the plugin shows no menu in the Pawn machine" % case)
                compiled += 1
            if not compiled:
                faults.append("%s: not one plugin of %s compiled, so nothing was compared" % (version, golden))
    for fault in faults:
        print("FAIL " + fault)
    if not faults:
        print("each Windows compiler wrote what its Linux build writes, and the plugins played alike")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
