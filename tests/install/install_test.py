"""`cmake --install` of the build into a throwaway DESTDIR puts a valid desktop application in place."""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

from installed_tree import InstalledTreeChecks


class InstallTest(InstalledTreeChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.TemporaryDirectory(prefix="kordevan-install-")
        subprocess.run([ARGS.cmake, "--install", ARGS.build_dir], check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, DESTDIR=cls.destdir.name))
        cls.prefix = cls.destdir.name + ARGS.prefix
        cls.app_id = ARGS.app_id
        cls.version = ARGS.version

    @classmethod
    def tearDownClass(cls):
        cls.destdir.cleanup()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for option in ("--cmake", "--build-dir", "--prefix", "--app-id", "--version"):
        parser.add_argument(option, required=True)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
