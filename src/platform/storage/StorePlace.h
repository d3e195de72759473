#pragma once

#include <string>

namespace platform {

// What a store's path is before SQLite is let near it: the kind of file there, whether a store
// may live there, whether its log still holds changes, and whether another process holds it.
// Nothing here writes to an existing file; check() only makes missing folders and, for a store
// that does not exist yet, an empty file readable by its owner alone.
class StorePlace {
public:
    // What the first bytes of an existing file say it is.
    enum class FileKind {
        EMPTY,          // no bytes: a store whose making was cut short, or a file made to hold one
        NOT_SQLITE,     // not an SQLite database at all
        OURS,           // an SQLite database that carries `applicationId`
        SQLITE,         // an SQLite database without an application id
        OTHER_PROGRAM,  // an SQLite database that carries another program's application id
    };

    struct Check {
        std::string problem;  // why no store can live here; empty when one can
        bool existed = false;
        FileKind kind = FileKind::EMPTY;
    };

    // A regular file that may be read (and, unless `readOnly`, written), or no file yet (made
    // empty with mode 0600 unless `readOnly`), in a folder where the log may be kept next to it.
    static Check check(const std::string& path, int applicationId, bool readOnly);
    static FileKind kindOfFile(const std::string& path, int applicationId);
    // The same file as `ownPath`, the app's own place, where nothing but its store belongs.
    static bool isSamePlace(const std::string& path, const std::string& ownPath);
    // True when the database file alone is complete: its log is missing, shorter than a header,
    // or has a blanked header (none of its frames can then be valid).
    static bool logIsSpent(const std::string& path);
    // True when another process holds a lock on the database (a running app).
    static bool lockedByAnotherProcess(const std::string& path);
};

}  // namespace platform
