#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The strip command of the Debian packages: like Debian's own packaging
# tools, it also removes the compiler's .comment and .note sections, which
# carry nothing the program needs.
exec strip --remove-section=.comment --remove-section=.note "$@"
