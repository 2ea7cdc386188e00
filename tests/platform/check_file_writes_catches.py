#!/usr/bin/env python3
"""The write check itself: each line below, put into a source file of a scratch tree, must be
caught (or passed) as the table says; a check that lets a plain folder or file write through
would keep passing on the real tree."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_file_writes.py")

# (where, line, caught)
CASES = [
    ("src/memo/memo.cpp", 'QDir().mkpath(folder);', True),
    ("src/memo/memo.cpp", 'dir.mkpath(QStringLiteral("Export"));', True),
    ("src/memo/memo.cpp", 'QDir(folder).mkdir(name);', True),
    ("src/memo/memo.cpp", '::mkdir(path, 0755);', True),
    ("src/memo/memo.cpp", 'std::filesystem::create_directories(p);', True),
    ("codecsetup/installer.cpp", 'QDir().mkpath(tree);', True),
    ("codecsetup/installer.cpp", 'QSaveFile ini(path);', True),
    ("src/print/print.cpp", 'printer.setOutputFileName(printFile);', True),
    ("src/print/print.cpp", 'QPdfWriter writer(path);', True),
    ("src/print/print.cpp", 'printer.setOutputFileName(pdf.temporaryPath());', False),
    ("src/memo/memo.cpp", 'Platform::makeFolder(folder);', False),
    ("src/memo/memo.cpp", '// a plain QDir().mkpath(folder) would be 0755', False),
    ("src/platform/system/savefile.cpp", '::mkdir(native.constData(), 0700);', False),
]


def main():
    faults = []
    for where, line, caught in CASES:
        with tempfile.TemporaryDirectory() as root:
            path = pathlib.Path(root) / where
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("void f()\n{\n    " + line + "\n}\n", encoding="utf-8")
            (pathlib.Path(root) / "codecsetup").mkdir(exist_ok=True)
            (pathlib.Path(root) / "src").mkdir(exist_ok=True)
            r = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
            if (r.returncode != 0) != caught or (caught and f"{where}:3:" not in r.stdout):
                faults.append(f"{'not caught' if caught else 'caught'}: {where}: {line}\n{r.stdout}")
    print("\n".join(faults) if faults else "every case as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
