#!/usr/bin/env python3
"""Make a folder tree of many small files, the load of the memory benchmark.

    make_many_files.py --count N --out DIR [--per-folder K]

N files of 1 to 64 bytes, K (default 500) to a folder, the folders two levels
deep (DIR/f0007/f0007-012/file-000123.txt), with names and contents that
depend only on N and K, so runs can be compared.  A few of every hundred
files are empty.  Standard library only; DIR is made and must not exist.
"""
import argparse
import os
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, required=True, help="number of files")
    parser.add_argument("--out", required=True, help="folder to create")
    parser.add_argument("--per-folder", type=int, default=500, help="files per folder")
    args = parser.parse_args()
    if args.count < 0 or args.per_folder < 1:
        parser.error("--count must be 0 or more and --per-folder 1 or more")
    if os.path.exists(args.out):
        parser.error(args.out + " exists already")

    folders_per_group = 50
    os.makedirs(args.out)
    made = 0
    folder = None
    while made < args.count:
        if made % args.per_folder == 0:
            number = made // args.per_folder
            folder = os.path.join(args.out, "f%04d" % (number // folders_per_group),
                                  "f%04d-%03d" % (number // folders_per_group,
                                                  number % folders_per_group))
            os.makedirs(folder)
        size = 0 if made % 100 < 3 else 1 + made * 7919 % 64
        text = ("file %d of %d; " % (made, args.count)) * 4
        with open(os.path.join(folder, "file-%06d.txt" % made), "w") as out:
            out.write(text[:size])
        made += 1
    print("%d files in %s" % (made, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
