#pragma once
// What the main of every test program sets up before the first test, so that the tests leave
// the home and the temporary folder of whoever runs them as they were.

namespace tst
{
// Called in main right after GoogleTest has read its flags, before the program starts a thread:
// makes the process's own mount namespace where it can be had (OwnMountNamespace) and one
// private folder in the temporary folder (a relative TMPDIR taken from the working folder;
// mode 0700; as root open to the ordinary user's group, for the bodies of AsOrdinaryUser)
// holding the tests' home and temporary folder, which HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME,
// XDG_DATA_HOME and TMPDIR name from then on: the settings, the caches and every scratch folder
// of the run lie in it. The folder is removed with everything in it when the process that made
// it exits, after the objects the tests made (settings written at their end land in it too); a
// process forked from it leaves it alone, and the program ends with status 1, naming the
// folder, when it cannot be removed. A SIGINT, SIGTERM, SIGHUP or SIGQUIT that ends the program
// (one it was started to ignore stays ignored) ends the processes it left running and removes
// the folder too (with the mounts of its own namespace still standing in it) and what
// GoogleTest was capturing into /tmp, and the program then ends by that signal, without the
// core of a dump; a SIGQUIT ends a death test's child (a fresh process) so too. What a process
// of the program leaves running when it ends becomes the program's child (a subreaper), for the
// helpers that run bodies elsewhere to end. The folder the program lost by an end it cannot see
// (SIGKILL, CTest's time limit, a crash) is removed by the next start of a test program of the
// same user in the same temporary folder, once no process of it runs (tst_LeftFolders.h). Listing
// the tests makes nothing; a death test's child, run anew, keeps what its parent made. Where
// the folder cannot be made, the program ends with status 1, saying why.
//
// First of all it sets the program's one language, whatever its runner speaks: LANG=C.UTF-8
// (English texts, in UTF-8), with no LANGUAGE and no LC_ variable; a test that wants another
// sets it.
void SetUpTestProgram();
// The private folder alone, as SetUpTestProgram makes it after the mount namespace, for a
// program that runs no tests (a benchmark) too, called as early. `ownMounts`: the process has
// a mount namespace of its own (OwnMountNamespace), whose mounts below the folder a signal's
// removal undoes first.
void SetUpPrivateFolder(bool ownMounts = false);

// Called in the main of a program whose tests need widgets, before its QApplication is made:
// the tests draw off screen (QT_QPA_PLATFORM=offscreen, as CTest runs them) unless a Qt
// platform is chosen already, so that the program run by hand without a display runs its
// tests too, where Qt would end it before its folder could go.
void DrawOffScreen();
} // namespace tst
