"""scripts/write_service_worker.py: the worker lists every file of the site, itself aside, with the SHA-256
the worker checks what it keeps against (the page's folder as its index.html), and its build name changes
with any file's content and with nothing else."""

import hashlib
import json
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TEMPLATE = 'const BUILD = "@KORDEVAN_SITE_BUILD@";\nconst SITE_FILES = @KORDEVAN_SITE_FILES@;\n'


def write_worker(site, template):
    subprocess.run([sys.executable, str(ROOT / "scripts" / "write_service_worker.py"), str(site), str(template)],
                   check=True)
    worker = (site / "sw.js").read_text(encoding="utf-8")
    build = re.search(r'const BUILD = "(\w+)";', worker).group(1)
    files = json.loads(re.search(r"const SITE_FILES = (\{.*?\});", worker, re.S).group(1))
    return build, files


class ServiceWorkerTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        root = Path(self.directory.name)
        self.site, self.template = root / "site", root / "sw.js.in"
        (self.site / "fonts").mkdir(parents=True)
        self.template.write_text(TEMPLATE, encoding="utf-8")
        for name, text in {"index.html": "<!DOCTYPE html>", "kordevan.wasm": "\0asm", "fonts/a.woff2": "a"}.items():
            (self.site / name).write_text(text, encoding="utf-8")

    def tearDown(self):
        self.directory.cleanup()

    def sha256(self, name):
        return hashlib.sha256((self.site / name).read_bytes()).hexdigest()

    def test_every_file_with_its_hash(self):
        _, files = write_worker(self.site, self.template)
        _, again = write_worker(self.site, self.template)  # its own earlier worker is not among them
        self.assertEqual(files, again)
        self.assertEqual(files, {"./": self.sha256("index.html"), "index.html": self.sha256("index.html"),
                                 "kordevan.wasm": self.sha256("kordevan.wasm"),
                                 "fonts/a.woff2": self.sha256("fonts/a.woff2")})

    def test_the_build_name_follows_the_contents(self):
        build, _ = write_worker(self.site, self.template)
        self.assertEqual(write_worker(self.site, self.template)[0], build)
        (self.site / "fonts" / "a.woff2").write_text("b", encoding="utf-8")
        self.assertNotEqual(write_worker(self.site, self.template)[0], build)


if __name__ == "__main__":
    unittest.main()
