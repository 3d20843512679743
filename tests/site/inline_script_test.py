"""scripts/inline_script.py: the page's script element holds the script afterwards, and a script whose text
would end its element early, or a page without exactly one element to replace, is refused."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))

import inline_script  # noqa: E402

PAGE = '<head>\n<script>var Module = {};</script>\n<script src="kordevan.js"></script>\n</head>\n'


class InlineScriptTest(unittest.TestCase):
    def test_the_element_holds_the_script(self):
        page = inline_script.inline(PAGE, "kordevan.js", "var a = 1 < 2 && '<b>';\n")
        self.assertEqual(page, "<head>\n<script>var Module = {};</script>\n"
                               "<script>\nvar a = 1 < 2 && '<b>';\n</script>\n</head>\n")

    def test_refusals(self):
        cases = {
            "ends the element": (PAGE, "s = '</script>';"),
            "ends it in capitals": (PAGE, "s = '</SCRIPT >';"),
            "starts an escape": (PAGE, "s = '<!-- <script>';"),
            "no element": ("<head></head>", "var a;"),
            "two elements": (PAGE + '<script src="kordevan.js"></script>', "var a;"),
            "another script's element": ('<script src="other.js"></script>', "var a;"),
        }
        for name, (page, script) in cases.items():
            with self.subTest(name), self.assertRaises(inline_script.InlineError):
                inline_script.inline(page, "kordevan.js", script)


if __name__ == "__main__":
    unittest.main()
