# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser tests by theme, each module's test_<name>(ctx) functions run by ../browser_test.py:
navigation (the screens, their texts, small windows, accessibility), run (a run's time), picture
(its pixels at every ratio and on the screen), input (keys, mouse, wheel, touch), site (the worker,
new builds, uploads, redirects, the single file, the page's size), failure (a trap, a blocked
module, the early title), text_boxes (long texts), captions (their fits and the texts' ink) and
lesson (the address and its line, the picture's menu and its hint, the run's data, the graph and
its panel's fit); helpers has what several share."""
