"""Checks that generated content files are committed as their generator writes
them: runs the generator into a temporary content folder, then compares every
file it wrote with the one of the same name under the committed content folder.

  check_generated.py --content DIR --regen "COMMAND TEXT" -- GENERATOR [ARGS...]

The generator gets the temporary folder as its last argument. Exit 0 when all
files agree; 1 naming the first file and line that differ, and the command
that regenerates them; 2 when the generator itself fails."""
import argparse
import os
import subprocess
import sys
import tempfile


def first_difference(committed, generated):
    """(line number, committed line, generated line) of the first difference, or None."""
    a, b = committed.splitlines(), generated.splitlines()
    for n, (x, y) in enumerate(zip(a, b), start=1):
        if x != y:
            return n, x, y
    if len(a) != len(b):
        n = min(len(a), len(b)) + 1
        return n, a[n - 1] if n <= len(a) else "(end of file)", b[n - 1] if n <= len(b) else "(end of file)"
    if committed != generated:  # same lines, other line ends or final newline
        return len(a), "(line ends differ)", ""
    return None


def written_files(folder):
    for base, _, names in os.walk(folder):
        for name in sorted(names):
            yield os.path.relpath(os.path.join(base, name), folder)


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def shown(path):
    rel = os.path.relpath(path)
    return path if rel.startswith("..") else rel


def check(content, generated):
    """The first problem as text, or None when every generated file is committed as written."""
    written = sorted(written_files(generated))
    if not written:
        return "the generator wrote no files"
    for rel in written:
        committed_path = os.path.join(content, rel)
        if not os.path.exists(committed_path):
            return "%s is not committed" % shown(committed_path)
        diff = first_difference(read(committed_path), read(os.path.join(generated, rel)))
        if diff:
            line, was, now = diff
            return ("%s:%d differs from what the generator writes\n  committed: %s\n  generated: %s"
                    % (shown(committed_path), line, was.strip(), now.strip()))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", required=True, help="the committed content folder")
    parser.add_argument("--regen", required=True, help="the command that regenerates the files")
    parser.add_argument("generator", nargs=argparse.REMAINDER, help="-- GENERATOR [ARGS...]")
    args = parser.parse_args()
    command = args.generator[1:] if args.generator[:1] == ["--"] else args.generator
    if not command:
        parser.error("no generator given after --")
    with tempfile.TemporaryDirectory(prefix="rf-content-") as out:
        run = subprocess.run(command + [out], capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout + run.stderr)
            print("%s failed (exit %d)" % (" ".join(command), run.returncode), file=sys.stderr)
            return 2
        problem = check(args.content, out)
    if problem:
        print(problem, file=sys.stderr)
        print("Regenerate with: %s (and commit the result)" % args.regen, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
