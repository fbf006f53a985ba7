#!/usr/bin/env python3
"""Draws the project's libraries and their links from CMake's own graph.

usage: scripts/architecture_graph.py BUILD_DIR [--update FILE | --check FILE]

Reads the targets CMake wrote when it configured BUILD_DIR
(layering/targets.txt, by cmake/layering.cmake), keeps the project's
libraries (no imported targets, no programs, no system libraries, and none
of the benchmarks', tests' or fuzz targets' own, which the build options
leave out or in), checks
that their links have no cycle, and prints them from the top of the chain
down, each with the libraries it links directly that it does not already
reach through another (the transitive reduction). With --update the text
replaces what stands between the lines "<!-- library graph -->" and
"<!-- end of library graph -->" in FILE; with --check it is compared with
what stands there, and a difference fails.

The exit status is 1 when the libraries form a cycle or, with --check, when
FILE does not show them as they are.
"""

import os
import sys

LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY"}
# Folders whose libraries only some builds have.
OPTIONAL_FOLDERS = {"bench", "tests", "fuzz"}
BEGIN = "<!-- library graph -->"
END = "<!-- end of library graph -->"


def read_graph(build_dir):
    path = os.path.join(build_dir, "layering", "targets.txt")
    kinds, links = {}, {}
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            fields = (line.rstrip("\n").split("\t") + [""] * 5)[:5]
            if not fields[0] or fields[2].split("/")[0] in OPTIONAL_FOLDERS:
                continue
            kinds[fields[0]] = fields[1]
            links[fields[0]] = [d for d in fields[3].split(";") if d]
    libraries = {n for n, kind in kinds.items() if kind in LIBRARY_TYPES}
    return {n: sorted(d for d in links[n] if d in libraries) for n in libraries}


def find_cycle(graph):
    state, path = {}, []

    def visit(name):
        state[name] = 1
        path.append(name)
        for dep in graph[name]:
            if state.get(dep) == 1:
                return path[path.index(dep):] + [dep]
            if dep not in state:
                found = visit(dep)
                if found:
                    return found
        path.pop()
        state[name] = 2
        return None

    for name in sorted(graph):
        if name not in state:
            found = visit(name)
            if found:
                return found
    return None


def reach(graph, name, memo):
    if name not in memo:
        below = set()
        for dep in graph[name]:
            below.add(dep)
            below |= reach(graph, dep, memo)
        memo[name] = below
    return memo[name]


def describe(graph):
    memo = {}
    # A direct link is drawn unless another link of the library reaches it.
    reduced = {}
    for name, deps in graph.items():
        reduced[name] = [d for d in deps
                         if not any(d in reach(graph, other, memo) for other in deps if other != d)]
    level = {}

    def height(name):
        if name not in level:
            level[name] = 1 + max((height(d) for d in graph[name]), default=-1)
        return level[name]

    order = sorted(graph, key=lambda n: (-height(n), n))
    width = max(len(n) for n in order)
    lines = []
    for name in order:
        arrow = "  ->  " + "  ".join(reduced[name]) if reduced[name] else ""
        lines.append(f"{name.ljust(width)}{arrow}".rstrip())
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    graph = read_graph(args[0])
    cycle = find_cycle(graph)
    if cycle:
        print("the libraries form a cycle: " + " -> ".join(cycle), file=sys.stderr)
        return 1
    text = describe(graph)
    if len(args) == 3 and args[1] in ("--update", "--check"):
        with open(args[2], encoding="utf-8") as stream:
            document = stream.read()
        start = document.index(BEGIN) + len(BEGIN)
        end = document.index(END)
        updated = document[:start] + "\n```\n" + text + "\n```\n" + document[end:]
        if args[1] == "--check":
            if updated != document:
                print(f"{args[2]} does not show the libraries as they are; they are:\n{text}\n"
                      f"(scripts/architecture_graph.py BUILD_DIR --update {args[2]})",
                      file=sys.stderr)
                return 1
        else:
            with open(args[2], "w", encoding="utf-8") as stream:
                stream.write(updated)
    else:
        print(text)
    print(f"{len(graph)} libraries, no cycle", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
