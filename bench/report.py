#!/usr/bin/env python3
"""Builds the one table of ./bench.sh from the results in a folder.

Usage: report.py RESULTS-FOLDER
Reads compose.json, reader.json, vprinter.json (Google Benchmark JSON), job_pdf.json,
reference.json, print_time_reference.json, print_time.jsonl, wc.json,
rss.txt, less.json and pty.json; prints a Markdown
table: figure, ours, reference, ratio, goal, met.
"""
import json
import os
import re
import sys

PAGE_BUFFERS_KB = 129280 / 1024


def load(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)


def by_name(results):
    return {re.sub(r"/iterations:\d+$", "", b["name"]): b for b in results["benchmarks"]}


def ms_per_iteration(bench):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[bench["time_unit"]]
    return bench["real_time"] * scale


def main():
    folder = sys.argv[1]
    rows = []

    def row(figure, ours, reference, ratio, goal, met):
        rows.append((figure, ours, reference, ratio, goal, "yes" if met else "**no**"))

    ref = load(folder, "reference.json")
    ref_ms, ref_bytes = ref["ms_per_sheet"], ref["bytes_per_sheet"]
    compose = by_name(load(folder, "compose.json"))
    ref_text = "%.2f ms (enscript + gs eps9high)" % ref_ms
    for font in ("fast", "beautiful", "typewriter", "handwritten"):
        for size in ("17cpi", "12cpi", "10cpi", "5cpi"):
            b = compose["compose/%s/%s/epson" % (font, size)]
            ms = ms_per_iteration(b)
            speedup = ref_ms / ms
            path = " (text path)" if font == "fast" else ""
            row("compose a sheet, %s %s%s, %d sheets" % (font, size, path, b["sheets"]),
                "%.3f ms, %.0f B" % (ms, b["bytes_per_sheet"]), ref_text,
                "%.1fx faster" % speedup, ">= 10x faster", speedup >= 10)
    for size in ("17cpi", "12cpi", "10cpi", "5cpi"):
        b = compose["compose/fast/%s/graphic" % size]
        ms = ms_per_iteration(b)
        row("compose a sheet, fast %s on a graphic printer, %d sheets" % (size, b["sheets"]),
            "%.3f ms, %.0f B" % (ms, b["bytes_per_sheet"]), ref_text,
            "%.1fx faster" % (ref_ms / ms), ">= 10x faster", ref_ms / ms >= 10)

    ref_bytes_text = "%.0f B (gs eps9high)" % ref_bytes
    for font, goal in (("fast", 1 / 50), ("beautiful", 1 / 2), ("typewriter", 1 / 2)):
        for size in ("10cpi", "17cpi", "5cpi"):
            b = compose["compose/%s/%s/epson" % (font, size)]
            share = b["bytes_per_sheet"] / ref_bytes
            row("printer bytes a sheet, %s %s" % (font, size), "%.0f B" % b["bytes_per_sheet"],
                ref_bytes_text, "1/%.1f" % (1 / share), "<= 1/%d" % round(1 / goal),
                share <= goal)

    ref_time = load(folder, "print_time_reference.json")["seconds_per_sheet"]
    with open(os.path.join(folder, "print_time.jsonl"), encoding="utf-8") as f:
        print_time = {r["name"]: r["seconds_per_sheet"] for r in map(json.loads, f)}
    ref_time_text = "%.0f s (enscript + gs eps9high)" % ref_time
    for name, seconds in print_time.items():
        font, size = name.split("/")
        text_path = font == "fast"
        if not text_path and size != "10cpi":
            continue
        goal = 1 / 10 if text_path else 1 / 2
        share = seconds / ref_time
        row("estimated printing time a sheet on a 9-pin FX, %s %s%s"
            % (font, size, " (text path)" if text_path else ""),
            "%.0f s" % seconds, ref_time_text, "1/%.1f" % (1 / share),
            "<= 1/%d" % round(1 / goal), share <= goal)

    reader = by_name(load(folder, "reader.json"))["BM_SkipToLastSheet"]
    wc = load(folder, "wc.json")
    ours_ms = ms_per_iteration(reader)
    row("\"+\" from sheet 1 to the last (%d sheets, %.0f MB, warm cache)"
        % (reader["sheets"], reader["bytes"] / 1e6),
        "%.0f ms" % ours_ms, "%.0f ms (wc -l)" % wc["ms"], "%.1fx" % (ours_ms / wc["ms"]),
        "<= 1.5x", ours_ms <= 1.5 * wc["ms"])

    utf8 = by_name(load(folder, "reader_utf8.json"))["BM_OpenUtf8AndSkipToLastSheet"]
    iconv = load(folder, "iconv.json")
    utf8_ms = ms_per_iteration(utf8)
    row("UTF-8 text opened (converted) and \"+\" to the last sheet (%d sheets, %.0f MB)"
        % (utf8["sheets"], utf8["bytes"] / 1e6),
        "%.0f ms" % utf8_ms, "%.0f ms (iconv -f UTF-8 -t CP866 \\| wc -l)" % iconv["ms"],
        "%.2fx" % (utf8_ms / iconv["ms"]), "<= 1.5x", utf8_ms <= 1.5 * iconv["ms"])

    with open(os.path.join(folder, "rss.txt"), encoding="utf-8") as f:
        rss = dict(re.findall(r"(\w+)=([\d.]+)", f.read()))
    less = load(folder, "less.json")
    ours_kb = float(rss["maxrss_kb"])
    limit_kb = 8192 + PAGE_BUFFERS_KB
    row("peak RSS paging a 1 GB file to its end (%s sheets in %s s)"
        % (rss["sheets"], rss["seconds"]),
        "%.0f KB" % ours_kb, "%d KB (less +G)" % less["maxrss_kb"],
        "%.2fx" % (ours_kb / less["maxrss_kb"]), "<= %.0f KB" % limit_kb, ours_kb <= limit_kb)

    with open(os.path.join(folder, "rss_utf8.txt"), encoding="utf-8") as f:
        rss_utf8 = dict(re.findall(r"(\w+)=([\d.]+)", f.read()))
    utf8_kb = float(rss_utf8["maxrss_kb"])
    row("peak RSS paging a 1 GB UTF-8 text to its end, converted (%s sheets in %s s)"
        % (rss_utf8["sheets"], rss_utf8["seconds"]),
        "%.0f KB" % utf8_kb, "%.0f KB (the code page 866 file above)" % ours_kb,
        "%.2fx" % (utf8_kb / ours_kb), "<= %.0f KB" % limit_kb, utf8_kb <= limit_kb)

    vp = by_name(load(folder, "vprinter.json"))["BM_PrintAndWriteSheet"]
    vp_ms = ms_per_iteration(vp)
    row("virtual printer: a sheet of 63 four-pass lines, PNG written", "%.1f ms" % vp_ms, "-",
        "-", "< 100 ms", vp_ms < 100)
    vp_pdf = by_name(load(folder, "vprinter.json"))["BM_PrintAndWritePdfPage"]
    pdf_ms = ms_per_iteration(vp_pdf)
    row("virtual printer: the same sheet as a one-page PDF", "%.1f ms" % pdf_ms,
        "%.1f ms (the PNG)" % vp_ms, "%.2fx" % (pdf_ms / vp_ms), "< 100 ms", pdf_ms < 100)

    job = load(folder, "job_pdf.json")
    for font in ("fast", "beautiful"):
        pdf, png = job[font + " .pdf"], job[font + " -png"]
        row("verstak-print --preview, 10 sheets of %s as one PDF" % font,
            "%d ms, %.0f KB" % (pdf["ms"], pdf["bytes"] / 1024),
            "%d ms, %.0f KB (the PNG images)" % (png["ms"], png["bytes"] / 1024),
            "%.2fx the size" % (pdf["bytes"] / png["bytes"]), "< 1 MB", pdf["bytes"] < 1 << 20)

    pty = load(folder, "pty.json")
    if "error" in pty:
        row("program on a pty", pty["error"], "-", "-", "-", False)
    else:
        row("start to the first drawn menu (pty)", "%.1f ms" % pty["start_to_menu_ms"], "-",
            "-", "< 30 ms", pty["start_to_menu_ms"] < 30)
        row("one PgDn in the page view (pty, median of 7; max %.2f ms)" % pty["pgdn_ms_max"],
            "%.2f ms, %d B to the terminal" % (pty["pgdn_ms"], pty["pgdn_bytes"]), "-", "-",
            "< 5 ms", pty["pgdn_ms"] < 5)

    print("| figure | ours | reference (same run) | ratio | goal | met? |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(str(c) for c in r) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
