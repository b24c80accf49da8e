# SPDX-License-Identifier: GPL-3.0-or-later
"""What the web page's tests share: the failure they report, and the page's builder
(web/make_site.py), whose pieces some of them run."""

import pathlib
import sys

WEB_SOURCE = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(WEB_SOURCE))
import make_site  # noqa: E402,F401


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
