#!/usr/bin/env python3
"""The served page: index.html with the stylesheets it links written into it.
"""
import argparse
import os
import re
import sys

# A stylesheet the page links in its head: `<link rel="stylesheet" href="HREF">` on a line of its
# own.
STYLESHEET_LINK = '<link rel="stylesheet" href="{}">\n'
CSS_URL = re.compile(r'url\("([^":/]+)"\)')


def make_page(source, target, *stylesheets):
    """Writes the page TARGET from SOURCE with each stylesheet it links (HREF=FILE, FILE the
    stylesheet HREF names) written into the page itself: a linked stylesheet is a request that the
    page's first frame waits for. The stylesheet's own relative addresses are made relative to the
    page."""
    with open(source, encoding="utf-8") as f:
        text = f.read()
    for pair in stylesheets:
        href, _, file = pair.partition("=")
        link = STYLESHEET_LINK.format(href)
        if text.count(link) != 1:
            sys.exit(f"{source} links {href} {text.count(link)} times, not once")
        with open(file, encoding="utf-8") as f:
            css = f.read()
        folder = os.path.dirname(href)
        if folder:
            css = CSS_URL.sub(lambda m: f'url("{folder}/{m.group(1)}")', css)
        text = text.replace(link, f"<style>\n{css}</style>\n")
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source", help="the page's index.html")
    parser.add_argument("target", help="the site's index.html")
    parser.add_argument("stylesheets", nargs="+", metavar="HREF=FILE",
                        help="a stylesheet the page links as HREF, and its file")
    args = parser.parse_args()
    make_page(args.source, args.target, *args.stylesheets)


if __name__ == "__main__":
    main()
