#pragma once
// What every window face does around its main form: the standard dialogs and
// buttons in the desktop's language, and the exit status at the end.

// Loads Qt's own translations for the desktop's language (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), so that the file dialogs and the standard
// buttons speak it; without them (or in English) Qt's English texts stay.
// Returns true when a translation was installed.
bool LoadQtTranslations();

// The exit status of the window face once its event loop returned: the
// loop's own failure, else how the last piece of work ended.
int WindowExitStatus(int eventLoopResult);
