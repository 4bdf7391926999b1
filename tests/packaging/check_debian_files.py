#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that debian/ says what the build says of the package: the fields of
debian/control that packaging/metadata.cmake gives too (control-fields, made from it),
and debian/copyright and debian/changelog, which must be the build's own copyright file
and changelog as the package installs either.

    check_debian_files.py DEBIAN_DIR CONTROL_FIELDS COPYRIGHT CHANGELOG
"""
import pathlib
import sys


def stanzas(text):
    """The paragraphs of a control file, as {field: value} (continuation lines kept)."""
    result = []
    for paragraph in text.strip().split("\n\n"):
        fields, name = {}, None
        for line in paragraph.splitlines():
            if line.startswith((" ", "\t")):
                fields[name] += "\n" + line
            elif not line.startswith("#"):
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        result.append(fields)
    return result


def main():
    debian, expected_fields, copyright_file, changelog = map(pathlib.Path, sys.argv[1:5])
    failures = []
    control = stanzas((debian / "control").read_text())
    for number, expected in enumerate(stanzas(expected_fields.read_text())):
        for field, value in expected.items():
            actual = control[number].get(field) if number < len(control) else None
            if actual != value:
                failures.append(f"debian/control, paragraph {number + 1}, {field}: "
                                f"{actual!r}, the build says {value!r}")
    for name, built in (("copyright", copyright_file), ("changelog", changelog)):
        if (debian / name).read_text() != built.read_text():
            failures.append(f"debian/{name} is not the build's {built}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if not failures:
        print("debian/control, debian/copyright and debian/changelog agree with the build")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
