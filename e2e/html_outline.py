"""Reads an HTML page of golden_jux with html5lib.

  html_outline.py check FILE    prints every parse error (strict parsing) and
                                fails when there is one
  html_outline.py outline FILE  prints what the page shows, one item a line
  html_outline.py marks FILE    prints only the script elements and the mark
                                that a script which ran leaves

The outline leaves out what varies between runs: the start of the run, the
times, and thread ids in abort reports.
"""
import re
import sys

import html5lib


def text(element):
    return "".join(element.itertext()) if element is not None else ""


def scrub(line):
    line = re.sub(r"finished in [0-9.]+s", "finished in #s", line)
    line = re.sub(r"' \([0-9]+\) panicked", "' (#) panicked", line)
    return line


def check(data):
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        parser.parse(data)
    except html5lib.html5parser.ParseError as error:
        print("strict parse failed: %s" % error)
        return 1
    for position, code, details in parser.errors:
        print("%s: %s %s" % (position, code, details))
    return 1 if parser.errors else 0


def classes(element):
    return (element.get("class") or "").split()


def find_class(root, tag, name):
    return [e for e in root.iter(tag) if name in classes(e)]


def outline_pre(out, indent, label, pre):
    # A line feed that opens the text is one a serializer may drop (Chromium's
    # document dump does), and the parser then takes the next as the one
    # after the tag: it is not part of the outline.
    content = text(pre)
    if content.startswith("\n"):
        content = content[1:]
    for line in content.split("\n"):
        out.append("%s%s| %s" % (indent, label, scrub(line)))


def outline_comparison(out, div):
    title = div.find("h5")
    out.append("    comparison: %s" % text(title))
    for p in div.findall("p"):
        out.append("      %s: %s" % (" ".join(classes(p)), text(p)))
    for table in div.findall("table"):
        for tr in table.iter("tr"):
            cells = [text(c) for c in tr if c.tag in ("td", "th")]
            kind = " ".join(classes(tr)) or "row"
            marked = ["%s:%s" % (m.tag, text(m)) for m in tr.iter() if m.tag in ("del", "ins")]
            line = "      %s: %s" % (kind, " | ".join(cells))
            if marked:
                line += "  [" + ", ".join(marked) + "]"
            out.append(line)


def outline(data):
    root = html5lib.parse(data, namespaceHTMLElements=False)
    out = []
    out.append("title: %s" % text(root.find(".//title")))
    header = root.find(".//header")
    out.append("result: %s" % text(header.find(".//span")))
    for p in header.findall("p"):
        out.append("%s: %s" % (" ".join(classes(p)), scrub(text(p))))
    facts = header.find("dl")
    names = [text(dt) for dt in facts.findall("dt")]
    values = [text(dd) for dd in facts.findall("dd")]
    for name, value in zip(names, values):
        if name != "started":
            out.append("fact: %s = %s" % (name, value))
    for tr in root.find(".//table[@class='tests']/tbody").findall("tr"):
        cells = [text(td) for td in tr.findall("td")]
        if len(cells) == 3:
            cells[2] = "#s" if cells[2] else ""
        link = tr.find(".//a")
        line = "row: %s" % " | ".join(cells)
        if link is not None:
            line += " -> %s" % link.get("href")
        out.append(line)
    for section in find_class(root, "section", "failure"):
        out.append("section %s: %s" % (section.get("id"), text(section.find("h3"))))
        for child in section:
            if child.tag == "h4":
                out.append("  %s" % text(child))
            elif child.tag == "pre":
                outline_pre(out, "    ", "output", child)
            elif child.tag == "p":
                out.append("    %s: %s" % (" ".join(classes(child)), text(child)))
            elif child.tag == "div":
                outline_comparison(out, child)
            elif child.tag == "details":
                out.append("    folded: %s" % text(child.find("summary")))
                outline_pre(out, "      ", "", child.find("pre"))
                for p in child.findall("p"):
                    out.append("      %s: %s" % (" ".join(classes(p)), text(p)))
    for h2 in root.iter("h2"):
        if text(h2) == "after the summary":
            outline_pre(out, "", "after", root.find(".//pre[@class='after-summary']"))
    out.extend(script_marks(root))
    print("\n".join(out))
    return 0


def script_marks(root):
    return ["scripts: %d" % len(list(root.iter("script"))),
            "marked by a script: %s" % ("yes" if any(e.get("data-ran") for e in root.iter()) else "no")]


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    if mode == "check":
        return check(data)
    if mode == "marks":
        print("\n".join(script_marks(html5lib.parse(data, namespaceHTMLElements=False))))
        return 0
    return outline(data)


if __name__ == "__main__":
    sys.exit(main())
