#!/usr/bin/env python3
"""Every file the program writes goes through the checked save of src/platform/system/savefile.*:
a short write or a failed sync fails the save there and the old file stays. Every folder it
makes goes through the same helper's makeFolder, which makes it the owner's alone. This check
fails when another way of writing a file or making a folder appears in src/ or codecsetup/.

Usage: check_file_writes.py SOURCE_DIR
"""
import pathlib
import re
import sys

# What writes a file behind the helper's back.
WRITERS = re.compile(
    r"QSaveFile|QIODevice::(?:WriteOnly|Append|ReadWrite|Truncate)|QFile::(?:WriteOnly|Append|ReadWrite|copy)"
    r"|QTemporaryFile\s+\w+\s*\(|\bfopen\s*\(|\bofstream\b|\bfwrite\s*\(|\bcreat\s*\(|O_WRONLY|O_RDWR|O_CREAT"
    # a printer's or PDF writer's file is written beside and put in place by WrittenBeside
    r"|setOutputFileName\s*\((?!\s*\w+\.temporaryPath\(\)\s*\))|QPdfWriter")

# What makes a folder open to others (0755 under the usual umask).
FOLDERS = re.compile(r"\bmkpath\s*\(|\bmkdir\s*\(|create_directories?\s*\(")

HELPER = {"src/platform/system/savefile.cpp", "src/platform/system/savefile.h"}

# Lines that open something other than a file for writing: (path, text on the line, why).
ALLOWED = [
    ("src/mainwindow/windows/frmmaincommands.cpp", "buffer.open(QIODevice::WriteOnly)", "an in-memory buffer"),
    ("src/messaging/modem.cpp", "port_.open(QIODevice::ReadWrite)", "a serial port"),
    ("src/callerid/cid.cpp", "port_.open(QIODevice::ReadWrite)", "a serial port"),
    ("src/platform/system/paths.cpp", "QTemporaryFile probe(", "made and dropped to see that the folder takes files"),
    ("src/calendar/sheetwire.cpp", "QDataStream out(&bytes, QIODevice::WriteOnly)", "an in-memory buffer"),
]


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for path in sorted([*(root / "src").rglob("*"), *(root / "codecsetup").rglob("*")]):
        if path.suffix not in (".cpp", ".h", ".hpp", ".cc"):
            continue
        rel = path.relative_to(root).as_posix()
        if rel in HELPER:
            continue
        for n, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            code = line.split("//", 1)[0]
            if not WRITERS.search(code) and not FOLDERS.search(code):
                continue
            if any(rel == p and text in code for p, text, _ in ALLOWED):
                continue
            faults.append(f"{rel}:{n}: {line.strip()}")
    if faults:
        print("files written outside the checked save (use Platform::saveWhole, SaveStream, GrowingFile,")
        print("appendWhole, copyWhole or WrittenBeside from platform/system/savefile.h, and folders")
        print("through makeFolder):")
        print("\n".join("  " + f for f in faults))
        return 1
    print("every file write goes through platform/system/savefile")
    return 0


if __name__ == "__main__":
    sys.exit(main())
