// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own messages in the reader's language. The code writes every
// message of ours in English, through tr(); translations/ostravel_<language>.ts
// gives it in another language and is built into every program.
namespace Translation {

// Installs the translation for the language of the default locale (the
// desktop's: LANGUAGE, LC_ALL, LC_MESSAGES or LANG), in place of the one
// installed before; none for English or a language without a translation.
// Qt's own translation for that language (qtbase, from Qt's translations
// folder; Debian's qt6-translations-l10n) comes with ours, so that the
// standard buttons and dialogs speak the same language as our messages.
// Needs the application object. Returns whether our translation is installed.
bool install();

} // namespace Translation
