#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Configures the sources as a packager would, with flags of their own, and reads from the
compile and link commands what the compiler and linker get: the packager's flags as given,
the project's warning and hardening flags only as defaults where the packager chose
nothing, and the floating-point options always. Also what the package note says.

    check_given_flags.py SOURCE_DIR CMAKE [CMAKE_OPTION...]
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

PACKAGER = {
    "CMAKE_CXX_FLAGS_RELEASE": "-O1 -g -DNDEBUG",
    "CMAKE_CXX_FLAGS": "-D_FORTIFY_SOURCE=3 -fstack-protector-all -Wno-error -Wno-shadow",
    "CMAKE_EXE_LINKER_FLAGS": "-Wl,-z,lazy",
}
# Debian's own: its -Wformat and -Werror=format-security leave the project's -Wformat=2 and
# -Werror in place.
DEBIAN = {
    "CMAKE_CXX_FLAGS": "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security "
                       "-Wdate-time -D_FORTIFY_SOURCE=2",
}


def last(flags, pattern):
    """The last of the flags that match the pattern (what the compiler goes by), or None."""
    matching = [flag for flag in flags if re.fullmatch(pattern, flag)]
    return matching[-1] if matching else None


# name, -D options, what to look at: (description, function of (compile, link, note), expected)
CASES = [
    ("no flags given", {}, [
        ("optimisation", lambda c, l, n: last(c, r"-O.*"), "-O2"),
        ("assertions", lambda c, l, n: "-DNDEBUG" in c, True),
        ("fortification", lambda c, l, n: last(c, r"-D_FORTIFY_SOURCE(=.*)?"), "-D_FORTIFY_SOURCE=2"),
        ("stack protector", lambda c, l, n: last(c, r"-f(no-)?stack-protector.*"),
         "-fstack-protector-strong"),
        ("warnings are errors", lambda c, l, n: "-Werror" in c, True),
        ("shadowing warned of", lambda c, l, n: "-Wshadow" in c, True),
        ("no fused multiply-adds", lambda c, l, n: last(c, r"-ffp-contract=.*"), "-ffp-contract=off"),
        ("immediate binding", lambda c, l, n: "-Wl,-z,now" in l, True),
        ("read-only relocations", lambda c, l, n: "-Wl,-z,relro" in l, True),
        ("note names no package", lambda c, l, n: n is not None and '"type"' not in n
         and '"version":"1.00"' in n, True),
    ]),
    ("a packager's flags", PACKAGER, [
        ("optimisation", lambda c, l, n: last(c, r"-O.*"), "-O1"),
        ("debug information", lambda c, l, n: "-g" in c, True),
        ("fortification", lambda c, l, n: last(c, r"-[DU]_FORTIFY_SOURCE(=.*)?"), "-D_FORTIFY_SOURCE=3"),
        ("stack protector", lambda c, l, n: last(c, r"-f(no-)?stack-protector.*"),
         "-fstack-protector-all"),
        ("warnings are errors", lambda c, l, n: last(c, r"-W(no-)?error"), "-Wno-error"),
        ("shadowing warned of", lambda c, l, n: last(c, r"-W(no-)?shadow"), "-Wno-shadow"),
        ("other warnings", lambda c, l, n: "-Wconversion" in c, True),
        ("no fused multiply-adds", lambda c, l, n: last(c, r"-ffp-contract=.*"), "-ffp-contract=off"),
        ("binding", lambda c, l, n: last(l, r"-Wl,-z,(now|lazy)"), "-Wl,-z,lazy"),
        ("read-only relocations", lambda c, l, n: "-Wl,-z,relro" in l, True),
    ]),
    ("Debian's flags", DEBIAN, [
        ("warnings are errors", lambda c, l, n: last(c, r"-W(no-)?error"), "-Werror"),
        ("format warnings", lambda c, l, n: last(c, r"-W(no-)?format(=.*)?"), "-Wformat=2"),
        ("fortification", lambda c, l, n: [f for f in c if "_FORTIFY_SOURCE" in f],
         ["-D_FORTIFY_SOURCE=2"]),
        ("stack protector", lambda c, l, n: [f for f in c if "stack-protector" in f],
         ["-fstack-protector-strong"]),
    ]),
    ("a package build's note", {"KELVARIN_PACKAGE_TYPE": "rpm", "KELVARIN_PACKAGE_OS": "fedora",
                                "KELVARIN_PACKAGE_VERSION": "1.00-3.fc41"}, [
        ("note", lambda c, l, n: n is not None and n.startswith(
            '{"type":"rpm","os":"fedora","name":"kelvarin","version":"1.00-3.fc41",'), True),
    ]),
    ("no note", {"KELVARIN_PACKAGE_NOTE": "OFF"}, [
        ("note", lambda c, l, n: n, None),
    ]),
]


def configure(source, cmake, options, folder, definitions):
    arguments = [f"-D{key}={value}" for key, value in definitions.items()]
    run = subprocess.run([cmake, "-S", source, "-B", folder, "-DKELVARIN_BUILD_TESTS=OFF",
                          "-DCMAKE_BUILD_TYPE=Release", *options, *arguments],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"configuring with {arguments} failed:\n{run.stdout}{run.stderr}")
    commands = json.loads((pathlib.Path(folder) / "compile_commands.json").read_text())
    main = [c for c in commands if c["file"].endswith("/app/main.cpp")]
    compile_flags = shlex.split(main[0]["command"])
    link = (pathlib.Path(folder) / "app/CMakeFiles/kelvarin.dir/link.txt").read_text()
    note = None
    if any(c["file"].endswith("package_note.cpp") for c in commands):
        text = (pathlib.Path(folder) / "packaging/package_note.cpp").read_text()
        note = re.search(r'R"json\((.*)\)json"', text).group(1)
    return compile_flags, shlex.split(link), note


def main():
    source, cmake, options = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = 0
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor() as pool:
        runs = {name: pool.submit(configure, source, cmake, options,
                                  os.path.join(work, str(number)), definitions)
                for number, (name, definitions, _) in enumerate(CASES)}
        for name, definitions, checks in CASES:
            compile_flags, link_flags, note = runs[name].result()
            for what, look, expected in checks:
                actual = look(compile_flags, link_flags, note)
                ok = actual == expected
                failures += not ok
                print(f"{'ok  ' if ok else 'FAIL'} {name}: {what}: {actual!r}"
                      + ("" if ok else f", expected {expected!r}"))
            if any(look(compile_flags, link_flags, note) != expected for _, look, expected in checks):
                print(f"     compile: {' '.join(compile_flags)}\n     link: {' '.join(link_flags)}"
                      f"\n     note: {note}")
        # A second run of CMake in a folder configured with the packager's flags keeps them.
        folder = os.path.join(work, "again")
        configure(source, cmake, options, folder, PACKAGER)
        compile_flags, _, _ = configure(source, cmake, options, folder, {})
        kept = last(compile_flags, r"-O.*") == "-O1"
        failures += not kept
        print(f"{'ok  ' if kept else 'FAIL'} a second configure keeps the packager's -O1: "
              f"{last(compile_flags, r'-O.*')!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
