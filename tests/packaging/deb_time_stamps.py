#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every time stamp in a Debian package is the expected time: those of the ar
members, of the files in control.tar and data.tar, and of the gzip headers of those
archives and of the compressed files inside (where 0, no time at all, is also right).

    deb_time_stamps.py PACKAGE EXPECTED_SECONDS_SINCE_1970
"""
import gzip
import io
import lzma
import struct
import sys
import tarfile

AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60


def ar_members(data):
    """(name, mtime, content) of each member of an ar archive."""
    if not data.startswith(AR_MAGIC):
        raise SystemExit("not an ar archive")
    offset = len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + AR_HEADER]
        name = header[0:16].decode().strip().rstrip("/")
        mtime = int(header[16:28].decode().strip())
        size = int(header[48:58].decode().strip())
        start = offset + AR_HEADER
        yield name, mtime, data[start:start + size]
        offset = start + size + (size % 2)


def gzip_mtime(data):
    """The MTIME field of a gzip member's header."""
    return struct.unpack_from("<I", data, 4)[0]


def decompress(name, data):
    if name.endswith(".gz"):
        return gzip.decompress(data)
    if name.endswith(".xz"):
        return lzma.decompress(data)
    return data


def stamps(package):
    """(where, time, may_be_zero) of every time stamp in the package."""
    with open(package, "rb") as file:
        for name, mtime, content in ar_members(file.read()):
            yield f"ar member {name}", mtime, False
            if name.endswith(".gz"):
                yield f"gzip header of {name}", gzip_mtime(content), True
            if ".tar" not in name:
                continue
            with tarfile.open(fileobj=io.BytesIO(decompress(name, content))) as archive:
                for entry in archive:
                    yield f"{name}: {entry.name}", int(entry.mtime), False
                    if entry.isfile() and entry.name.endswith(".gz"):
                        inner = archive.extractfile(entry).read()
                        yield f"gzip header of {entry.name}", gzip_mtime(inner), True


def main():
    package, expected = sys.argv[1], int(sys.argv[2])
    wrong = []
    count = 0
    for where, mtime, may_be_zero in stamps(package):
        count += 1
        if mtime != expected and not (may_be_zero and mtime == 0):
            wrong.append(f"{where}: {mtime}")
    if wrong:
        print(f"time stamps of {package} that are not {expected}:", file=sys.stderr)
        print("\n".join(wrong), file=sys.stderr)
        return 1
    print(f"all {count} time stamps of {package} are {expected} (or none)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
