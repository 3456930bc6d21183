# SPDX-License-Identifier: GPL-3.0-or-later
# The project's names and addresses, written once: the desktop IDs, the
# AppStream metadata, the Debian package, its changelog and copyright file and
# the manual pages all read them from here.
#
# The project has no domain of its own. Its public home is to be the GitHub
# project ostravel/ostravel, so the IDs follow the reverse-DNS form AppStream
# gives for projects hosted there (io.github.<owner>.<program>); the addresses
# below are that project's. A domain of its own later changes this file only.
set(OSTRAVEL_APP_ID_PREFIX io.github.ostravel)
set(OSTRAVEL_HOMEPAGE https://github.com/ostravel/ostravel)
set(OSTRAVEL_BUGTRACKER ${OSTRAVEL_HOMEPAGE}/issues)
# The screenshots of the editions are committed in docs/.
set(OSTRAVEL_SCREENSHOTS_URL https://raw.githubusercontent.com/ostravel/ostravel/main/docs)
set(OSTRAVEL_DEVELOPER "Ostravel developers")
set(OSTRAVEL_CONTACT_EMAIL ostravel@users.noreply.github.com)
set(OSTRAVEL_MAINTAINER "${OSTRAVEL_DEVELOPER} <${OSTRAVEL_CONTACT_EMAIL}>")
set(OSTRAVEL_COPYRIGHT_YEARS 2026)
