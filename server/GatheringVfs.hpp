// SQLite's file layer with the writes to a write-ahead log gathered: SQLite writes a commit's
// frames one small write at a time (a header, then a page, for every page), which cost a
// system call each; here they wait in memory until the commit syncs the log (or reads back
// what it wrote, or the gathered bytes reach a bound), and go out in one write. Nothing is
// answered before the sync, so no acknowledged write waits in memory.
#pragma once

namespace storage {

// The name to open a database with (sqlite3_open_v2's last argument); registered with SQLite
// the first time it is asked for. Null when it could not be registered: SQLite's own then.
const char* GatheringVfs();

}  // namespace storage
