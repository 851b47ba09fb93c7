#!/usr/bin/env python3
"""Reads a word-list export back with the standard readers of its format and compares the
cells with the expected ones: read_back.py FORMAT FILE EXPECTED_JSON. FORMAT is html, csv,
tsv, flashcards, markdown (the table's own rules) or markdown-python, markdown-pandoc,
markdown-gfm (rendered by python-markdown, pandoc's Markdown and pandoc's GitHub Markdown),
calc-csv, calc-tsv or calc-html (opened by LibreOffice Calc); EXPECTED_JSON holds the rows (header first) as lists of 4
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
        self.rows, self.cell, self.charset, self.markup = [], None, None, []

    def handle_starttag(self, tag, attrs):
        if self.cell is not None:
            # Markup inside a cell: its text was read as more than text. An address made a
            # link as it stands (GitHub's autolinks) still shows just that address.
            if tag == "a":
                self.link = (dict(attrs).get("href"), len(self.cell))
            else:
                self.markup.append(tag)
        if tag == "meta":
            self.charset = dict(attrs).get("charset", self.charset)
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag == "a" and self.cell is not None:
            href, start = self.link
            if self.cell[start:] != href:
                self.markup.append(f"a href={href!r}")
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


# The fields of the flashcard program's basic note type in two of its languages: the file
# must land in them the same way in either.
NOTE_FIELDS = {"en": ["Front", "Back"], "zh": ["正面", "背面"]}


def import_flashcards(data, fields):
    """The notes as the flashcard program's text importer makes them, by the rules its source
    states: header lines "#key:value" at the top (separator, html, columns); then CSV with
    that separator, '"' quoting, and every line beginning with "#" a comment; named columns
    map to the note type's fields of the same name, unnamed ones in order; the first field is
    always mapped."""
    text = data.decode("utf-8")
    lines = text.split("\n")
    separator, is_html, labels = None, None, []
    for line in lines:
        if not line.startswith("#"):
            break
        key, _, value = line[1:].partition(":")
        key = key.strip().lower()
        if key == "separator":
            separator = {"tab": "\t", "comma": ",", "semicolon": ";"}.get(value.strip(), value)
        elif key == "html":
            is_html = value.lower() == "true"
        elif key == "columns":
            labels = next(csv.reader([value], delimiter=separator or ","))
    if separator != "\t" or is_html is not True:
        sys.exit(f"flashcards: separator {separator!r}, html {is_html!r}")
    body = [l for l in lines if not l.startswith("#")]
    records = [r for r in csv.reader(body, delimiter=separator, quotechar='"') if r]
    width = max(len(r) for r in records)
    if all(l == "" for l in labels):
        mapping = list(range(len(fields)))
    else:
        mapping = [labels.index(f) if f in labels else None for f in fields]
        if mapping[0] is None:
            mapping[0] = 0
    if width > len(fields):
        sys.exit(f"flashcards: {width} columns for {len(fields)} fields")
    return [[r[i] if i is not None and i < len(r) else None for i in mapping] for r in records]


def read_flashcards(data):
    notes = {lang: import_flashcards(data, f) for lang, f in NOTE_FIELDS.items()}
    if notes["en"] != notes["zh"]:
        sys.exit(f"flashcards: the notes depend on the program's language: {notes!r}")
    rows = [["单词", "英", "美", "释义"]]
    for front, back in notes["en"]:
        if front is None or back is None:
            sys.exit(f"flashcards: a field not imported: {front!r}, {back!r}")
        parts = [html.unescape(p) for p in back.split("<br>")] if back else []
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
                cells.append(html.unescape(cell.strip()))
                cell = ""
            else:
                cell += c
            i += 1
        rows.append(cells)
    return rows


def rendered_cells(page):
    """The cells of a rendered Markdown table as a browser shows them (white space runs as one
    space); exits when a cell holds any markup."""
    parser = Tables()
    parser.feed(page)
    parser.close()
    if parser.markup:
        sys.exit(f"markdown: markup inside cells: {parser.markup!r}")
    return [[" ".join(c.split()) for c in row] for row in parser.rows]


def read_python_markdown(data):
    import markdown
    return rendered_cells(markdown.markdown(data.decode("utf-8"), extensions=["tables"]))


def pandoc(reader):
    def read(data):
        import subprocess
        page = subprocess.run(["pandoc", "-f", reader, "-t", "html"], input=data,
                              capture_output=True, check=True).stdout.decode("utf-8")
        return rendered_cells(page)
    return read


# How the spreadsheet opens each: CSV with its import's defaults (tab, comma and semicolon
# separating, '"' quoting, formulas evaluated), tab-separated text with tab alone, HTML as a
# pasted table is read.
CALC_FILTERS = {
    "calc-csv": ("csv", "CSV:9/44/59,34,76,1,,0,false,false,false,false,false,-1,true"),
    "calc-tsv": ("csv", "CSV:9,34,76,1,,0,false,false,false,false,false,-1,true"),
    "calc-html": ("html", "HTML (StarCalc)"),
}


def paragraph_text(element, q):
    """A paragraph's text with its tabs, runs of spaces and line breaks."""
    out = element.text or ""
    for child in element:
        if child.tag == q("text", "tab"):
            out += "\t"
        elif child.tag == q("text", "s"):
            out += " " * int(child.get(q("text", "c"), "1"))
        elif child.tag == q("text", "line-break"):
            out += "\n"
        else:
            out += paragraph_text(child, q)
        out += child.tail or ""
    return out


def calc(fmt):
    """The sheet's cells as LibreOffice Calc makes them from the file; exits when a cell is
    anything but text (a formula, a number) or an empty cell."""
    def read(data):
        import os
        import subprocess
        import tempfile
        import xml.etree.ElementTree as ET
        suffix, infilter = CALC_FILTERS[fmt]
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "list." + suffix)
            open(source, "wb").write(data)
            # One profile for a test's runs (CALC_PROFILE): making it is most of a first run.
            profile = os.environ.get("CALC_PROFILE") or os.path.join(folder, "profile")
            subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}",
                            "--headless", "--infilter=" + infilter, "--convert-to", "fods",
                            "--outdir", folder, source],
                           capture_output=True, check=True, timeout=300)
            tree = ET.parse(os.path.join(folder, "list.fods"))
        ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
              "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
              "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
        q = lambda prefix, name: "{%s}%s" % (ns[prefix], name)
        rows = []
        for row in tree.iter(q("table", "table-row")):
            repeat = min(int(row.get(q("table", "number-rows-repeated"), "1")), 100)
            cells = []
            for cell in row.iter(q("table", "table-cell")):
                text = "\n".join(paragraph_text(p, q) for p in cell.iter(q("text", "p")))
                kind = cell.get(q("office", "value-type"))
                if cell.get(q("table", "formula")) or kind not in (None, "string"):
                    sys.exit(f"{fmt}: {text!r} is a {kind} cell, formula "
                             f"{cell.get(q('table', 'formula'))!r}")
                span = min(int(cell.get(q("table", "number-columns-repeated"), "1")), 8)
                cells += [text] * span
            cells = (cells + [""] * 4)[:4]
            rows += [cells] * repeat
            if len(rows) > 1000:
                break
        while rows and rows[-1] == [""] * 4:
            rows.pop()
        return rows
    return read


RENDERED = {"markdown-python": read_python_markdown, "markdown-pandoc": pandoc("markdown"),
            "markdown-gfm": pandoc("gfm")}


def main():
    fmt, path, expected_path = sys.argv[1:4]
    data = open(path, "rb").read()
    readers = {"html": read_html, "csv": read_csv, "tsv": read_tsv,
               "flashcards": read_flashcards, "markdown": read_markdown, **RENDERED,
               **{name: calc(name) for name in CALC_FILTERS}}
    got = readers[fmt](data)
    expected = json.load(open(expected_path, encoding="utf-8"))
    if fmt in RENDERED or fmt == "calc-html":  # HTML shows white space runs as one space
        expected = [[" ".join(c.split()) for c in row] for row in expected]
    if fmt in CALC_FILTERS:  # a cell holds line feeds, not carriage returns
        expected = [[c.replace("\r\n", "\n") for c in row] for row in expected]
    if got != expected:
        print(f"{fmt}: {len(got)} rows read back, {len(expected)} expected")
        for n, (g, e) in enumerate(zip(got, expected)):
            if g != e:
                print(f"row {n}: read {json.dumps(g, ensure_ascii=False)}\n"
                      f"  expected {json.dumps(e, ensure_ascii=False)}")
        sys.exit(1)


main()
