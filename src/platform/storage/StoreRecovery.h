#pragma once

#include <string>

namespace platform {

// How a store that cannot be read is told apart and put aside. Damage (a file that is not SQLite,
// is cut short or fails its check) is recovered from by moving the file away; a file that cannot
// be opened for want of permission, or is busy, is never taken for damage.
class StoreRecovery {
public:
    static bool isDamage(int sqliteCode);
    static bool isPermission(int sqliteCode);
    static bool isBusy(int sqliteCode);

    // Moves the store file and its companions (-wal, -shm, -journal) aside under one dated name,
    // "<path>.damaged-YYYYMMDD-HHMMSS". The companions go too: a stale log left next to a fresh
    // database would be replayed into it. Nothing is deleted.
    static bool moveAside(const std::string& path, std::string& asidePath, std::string& error);
};

}  // namespace platform
