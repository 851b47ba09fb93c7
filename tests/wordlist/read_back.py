#!/usr/bin/env python3
"""Reads a word-list export back with the standard readers of its format and compares the
cells with the expected ones: read_back.py FORMAT FILE EXPECTED_JSON. FORMAT is html, csv,
tsv, flashcards or markdown; EXPECTED_JSON holds the rows (header first) as lists of 4
strings. Prints what differs and exits 1, or exits 0."""
import csv
import html
import html.parser
import json
import sys


class Tables(html.parser.HTMLParser):
    """The text of every cell of every row of the first table, as a browser reads it."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.charset = [], None, None

    def handle_starttag(self, tag, attrs):
        if tag == "meta":
            self.charset = dict(attrs).get("charset", self.charset)
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(data):
    parser = Tables()
    parser.feed(data.decode("utf-8"))
    parser.close()
    if (parser.charset or "").lower() != "utf-8":
        sys.exit(f"html: charset {parser.charset!r}, not utf-8")
    return parser.rows


def read_csv(data):
    if not data.startswith(b"\xef\xbb\xbf"):
        sys.exit("csv: no UTF-8 byte order mark")
    text = data[3:].decode("utf-8")
    # RFC 4180: every record ends in CRLF; a lone LF only inside a quoted field.
    if not text.endswith("\r\n"):
        sys.exit("csv: last record not ended by CRLF")
    return list(csv.reader(text.splitlines(keepends=True), strict=True))


def read_tsv(data):
    return [line.split("\t") for line in data.decode("utf-8").split("\n")[:-1]]


def read_flashcards(data):
    lines = data.decode("utf-8").split("\n")[:-1]
    headers = [l for l in lines if l.startswith("#")]
    want = ["#separator:tab", "#html:true", "#columns:Front\tBack"]
    if headers != want or lines[:3] != want:
        sys.exit(f"flashcards: header lines {headers!r}")
    rows = [["单词", "英", "美", "释义"]]
    for line in lines[3:]:
        front, back = line.split("\t")
        parts = [html.unescape(p) for p in back.split("<br>")]
        row = [html.unescape(front), "", "", ""]
        for part in parts:
            if part.startswith("英 "):
                row[1] = part[2:]
            elif part.startswith("美 "):
                row[2] = part[2:]
            else:
                row[3] = part
        rows.append(row)
    return rows


def read_markdown(data):
    lines = data.decode("utf-8").split("\n")[:-1]
    if lines[1] != "|---|---|---|---|":
        sys.exit(f"markdown: delimiter row {lines[1]!r}")
    rows = []
    for line in lines[:1] + lines[2:]:
        cells, cell, i = [], "", 1
        if not (line.startswith("|") and line.endswith("|")):
            sys.exit(f"markdown: row {line!r}")
        while i < len(line):
            c = line[i]
            if c == "\\" and i + 1 < len(line):
                cell += line[i + 1]
                i += 2
                continue
            if c == "|":
                cells.append(cell.strip())
                cell = ""
            else:
                cell += c
            i += 1
        rows.append(cells)
    return rows


def main():
    fmt, path, expected_path = sys.argv[1:4]
    data = open(path, "rb").read()
    got = {"html": read_html, "csv": read_csv, "tsv": read_tsv,
           "flashcards": read_flashcards, "markdown": read_markdown}[fmt](data)
    expected = json.load(open(expected_path, encoding="utf-8"))
    if got != expected:
        print(f"{fmt}: read back\n{json.dumps(got, ensure_ascii=False, indent=1)}\n"
              f"expected\n{json.dumps(expected, ensure_ascii=False, indent=1)}")
        sys.exit(1)


main()
