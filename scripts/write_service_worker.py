#!/usr/bin/env python3
"""Writes the site's service worker: the list of every file it keeps for offline use with the SHA-256 of
each, which the worker checks what it keeps against, and a build name taken from their contents, so that
any change to the site gives a new cache.

    write_service_worker.py SITE_DIR TEMPLATE    writes SITE_DIR/sw.js
"""

import argparse
import hashlib
import json
import sys
from pathlib import Path

WORKER = "sw.js"


def site_files(site):
    """The site's files as URLs relative to the page, the page's own folder first."""
    files = sorted(path.relative_to(site).as_posix() for path in site.rglob("*") if path.is_file())
    return ["./"] + [name for name in files if name != WORKER]


def file_hashes(site, files):
    """Each file's SHA-256 in hex; the page's folder is its index.html."""
    return {name: hashlib.sha256((site / (name if name != "./" else "index.html")).read_bytes()).hexdigest()
            for name in files}


def build_name(site, files):
    digest = hashlib.sha256()
    for name in files[1:]:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    return digest.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=Path)
    parser.add_argument("template", type=Path)
    args = parser.parse_args()
    files = site_files(args.site)
    if "index.html" not in files:
        sys.exit(f"{args.site} has no index.html")
    worker = (args.template.read_text(encoding="utf-8")
              .replace("@KORDEVAN_SITE_BUILD@", build_name(args.site, files))
              .replace("@KORDEVAN_SITE_FILES@", json.dumps(file_hashes(args.site, files), indent=2)))
    (args.site / WORKER).write_text(worker, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
