#pragma once
// Marks the running copy of a program with a lock file, in the user's runtime
// folder or in a folder the caller names, so that a second copy can tell it
// is not alone. The file is held with flock(2): a copy that crashed leaves a
// file whose lock the system has dropped, and it does not count.

#include <QString>

class SingleInstance {
public:
    // The user's runtime folder, or the temporary folder where there is none.
    static QString lockFolder();
    static QString lockFilePath(const QString& name);
    // The lock file of `name` in a folder of the caller's choice: a lock
    // kept beside what it guards holds for every user who reaches it.
    static QString lockFilePath(const QString& name, const QString& folder);

    // True when another live process holds the lock `name`. Otherwise the
    // calling process takes the lock and keeps it until it ends. When the
    // lock cannot be written at all the answer is false: not knowing is no
    // reason to refuse to start.
    static bool heldElsewhere(const QString& name);
    // The same, with the lock file in `folder`.
    static bool heldElsewhere(const QString& name, const QString& folder);
};
