#!/usr/bin/env python3
"""Checks that the project's libraries form a chain without a cycle and that
no file includes a header of a library its target does not link.

usage: check_layering.py SOURCE_DIR TARGETS_FILE

TARGETS_FILE is written by cmake/layering.cmake at configure time: one line
per target with its type, folder, linked project targets and sources. The
libraries' link graph is the chain; a header "F/x.h" belongs to the library
that lists it among its sources, else to the target whose folder is the
longest that holds it (several layers of one folder, such as the machine's
interface in platform/, list their headers). A file of target T may include a
library's header only when T is that library or links it, directly or
through the libraries it links. A folder that includes a folder above it in
the chain is therefore reported, and so is a test that includes what it does
not link.
"""

import os
import re
import sys

from architecture_graph import find_cycle

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY"}
CODE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def read_targets(path):
    targets = {}
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, folder, deps, sources = (line.split("\t") + [""] * 5)[:5]
            targets[name] = {
                "type": kind,
                "folder": os.path.normpath(folder),
                "deps": [d for d in deps.split(";") if d],
                "sources": [os.path.normpath(s) for s in sources.split(";") if s],
            }
    return targets


def link_graph(targets):
    """Each target's links among the project's own targets."""
    return {name: [d for d in t["deps"] if d in targets] for name, t in targets.items()}


def closure(targets, name):
    seen = set()
    stack = [name]
    while stack:
        current = stack.pop()
        if current in seen or current not in targets:
            continue
        seen.add(current)
        stack.extend(targets[current]["deps"])
    return seen


def is_under(path, folder):
    return folder == "." or path == folder or path.startswith(folder + os.sep)


def owners_of(path, targets):
    """The libraries listing the file, else the targets of the longest target
    folder holding it."""
    listing = {name for name, target in targets.items()
               if target["type"] in LIBRARY_TYPES and path in target["sources"]}
    if listing:
        return listing
    directory = os.path.dirname(path)
    best = None
    for target in targets.values():
        folder = target["folder"]
        if is_under(directory, folder) and (best is None or len(folder) > len(best)):
            best = folder
    if best is None:
        return set()
    return {name for name, target in targets.items() if target["folder"] == best}


def main():
    root, targets_file = sys.argv[1], sys.argv[2]
    targets = read_targets(targets_file)
    problems = []

    cycle = find_cycle(link_graph(targets))
    if cycle:
        problems.append("the link graph has a cycle: " + " -> ".join(cycle))

    libraries = {n for n, t in targets.items() if t["type"] in LIBRARY_TYPES}
    reach = {name: closure(targets, name) for name in targets}

    def includes_of(path):
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
                return INCLUDE.findall(stream.read())
        except OSError:
            return []

    def resolve(including, name):
        """The file an include names, relative to the top, or None."""
        local = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.isfile(os.path.join(root, local)):
            return local
        from_top = os.path.normpath(name)
        if os.path.isfile(os.path.join(root, from_top)):
            return from_top
        return None

    checked = set()

    def check(path, users):
        """Checks the includes of a file compiled in the targets `users`."""
        key = (path, users)
        if key in checked:
            return
        checked.add(key)
        allowed = set()
        for user in users:
            allowed |= reach[user]
        user_folders = [targets[u]["folder"] for u in users]
        for name in includes_of(path):
            header = resolve(path, name)
            if header is None:
                continue
            owners = owners_of(header, targets)
            owning_libraries = owners & libraries
            if not owning_libraries:
                # A program's or a test's own header, or a helper of no
                # target: it is part of whatever includes it.
                check(header, users)
                continue
            if owning_libraries & allowed:
                continue
            if any(is_under(f, targets[lib]["folder"]) for f in user_folders
                   for lib in owning_libraries):
                continue  # a program built from its library's own sources
            owner = " or ".join(sorted(owning_libraries))
            above = [u for u in users if any(u in reach[lib] for lib in owning_libraries)]
            why = (f"{owner} is above {', '.join(above)} in the chain" if above
                   else f"{', '.join(sorted(users))} does not link {owner}")
            problems.append(f'{path}: includes "{name}" of {owner}: {why}')

    for name, target in sorted(targets.items()):
        for source in target["sources"]:
            if source.endswith(CODE_SUFFIXES):
                check(source, frozenset([name]))

    # Files of a library's folder that no target lists (most headers).
    listed = {s for t in targets.values() for s in t["sources"]}
    for directory, subdirectories, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        subdirectories[:] = [d for d in subdirectories
                             if not d.startswith(".") and not d.startswith("build")]
        for file_name in files:
            path = os.path.normpath(os.path.join(relative, file_name))
            if not path.endswith(CODE_SUFFIXES) or path in listed:
                continue
            owning_libraries = owners_of(path, targets) & libraries
            if owning_libraries:
                check(path, frozenset(owning_libraries))

    if problems:
        print("layering check failed:")
        for problem in problems:
            print("  " + problem)
        return 1

    order = []
    done = set()

    def place(name):
        if name in done:
            return
        done.add(name)
        for dep in sorted(targets[name]["deps"]):
            if dep in libraries:
                place(dep)
        order.append(name)

    for name in sorted(libraries):
        place(name)
    print(f"layering check passed: {len(targets)} targets, {len({p for p, _ in checked})} files;"
          f" libraries from the bottom: {' '.join(order)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
