#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a Debian maintainer checks it: made with cpack from a
# built tree into a scratch folder, then lintian with no error and no warning,
# a manual page with a KEYS section for every edition and one for the
# converter, and the dependencies Qt loads at run time.
# Usage: tst_package.sh BUILD_DIR. Exit code 77 (skipped) without the tools.
set -uo pipefail
build=$1
for tool in cpack lintian dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not make the package"
  exit 1
fi
deb=$(ls "$scratch"/ostravel_*.deb)

# Exits non-zero on an error or a warning, and when it cannot check the package.
if ! lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1; then
  cat "$scratch/lintian.log"
  fail "lintian reports errors or warnings"
fi

dpkg-deb -x "$deb" "$scratch/root"
for program in moshaver kalam ahkam quran revayat ostravel-mdb2sqlite; do
  page="$scratch/root/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || { fail "no manual page for $program"; continue; }
  zcat "$page" | grep -q '^\.SH NAME' || fail "$program.1 has no NAME section"
  if [ "$program" != ostravel-mdb2sqlite ]; then
    zcat "$page" | grep -q '^\.SH KEYS' || fail "$program.1 has no KEYS section"
    zcat "$page" | grep -q 'FILE' || fail "$program.1 does not tell of opening a FILE"
  fi
done
for doc in copyright changelog.gz; do
  [ -f "$scratch/root/usr/share/doc/ostravel/$doc" ] || fail "no /usr/share/doc/ostravel/$doc"
done
# The copyright file in the machine-readable format, read by Debian's own parser
# (python3-debian): every Files paragraph's licence has its text.
if /usr/bin/python3 -c 'import debian.copyright' 2>/dev/null; then
  /usr/bin/python3 - "$scratch/root/usr/share/doc/ostravel/copyright" <<'PY' || fail "the copyright file is not in the machine-readable format"
import sys
from debian.copyright import Copyright
with open(sys.argv[1], encoding="utf-8") as f:
    c = Copyright(f, strict=True)
texts = {p.license.synopsis for p in c.all_license_paragraphs() if p.license.text}
used = {p.license.synopsis for p in c.all_files_paragraphs()}
assert used == {"GPL-3.0-or-later", "CC0-1.0"}, used
assert used <= texts, used - texts
PY
fi

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *qt6-translations-l10n*) ;; *) fail "Depends lacks qt6-translations-l10n: $depends" ;; esac

[ $failed -eq 0 ] && echo "PASS: $(basename "$deb")"
exit $failed
