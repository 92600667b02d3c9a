#pragma once
// One running program per settings file. The first start holds a lock on a file in
// the user's runtime folder for its whole run and listens on the socket beside it; a
// later start finds the lock held, asks the running program to raise its windows and
// ends. Both names derive from the settings file, so two portable copies with their
// own settings run side by side.
#include "app/CommandLine.h"
#include "base/FileLock.h"

#include <QString>

class SingleInstance {
public:
    SingleInstance();

    // The channel's socket (empty when the user has no private runtime folder).
    static QString socketPath();
    static QString lockPath();
    // The socket of the program whose settings file is settingsFile.
    static QString socketPathFor(const QString& settingsFile);

    // True when this start is the one to run; false when another one runs already.
    bool claim();
    // For the start that lost: hands this start's view options (--zoom, --fullscreen)
    // to the running program, brings it to the front and returns the exit code.
    int handOver(const CommandLine& options = {}) const;

private:
    FileLock m_lock;
};
