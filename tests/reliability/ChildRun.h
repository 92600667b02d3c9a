#pragma once
// Faults that must be set up before a process starts (no audio device, for one) run in
// a child run of this test executable: the same executable started again with one
// test class chosen by an environment variable; every other class skips itself there.
#include <QProcessEnvironment>
#include <QString>

namespace ChildRun {

// True in a child run started for a class other than className. Checked in init():
// Qt Test carries a skip in initTestCase over to the classes run after it in the same
// executable, so every test function skips on its own.
bool skipsClass(const char* className);

// True in the child run started for className.
bool isChildFor(const char* className);

// Runs this executable again for className with the extra environment and waits for
// it; returns its exit code (-1 when it crashed or did not end), its output in *output.
int run(const char* className, const QProcessEnvironment& extra, QString* output);

} // namespace ChildRun
