// Test helper: a throwaway PostgreSQL server in a temporary folder, started the first time
// a test of the program asks for it and stopped when the program ends.
#pragma once

#include <string>

namespace storage::testing {

// The connection URL of the test program's PostgreSQL server (a unix socket in its folder),
// starting the server on first use. Throws std::runtime_error, with the server's log, when
// it can't start: PostgreSQL tests then fail rather than pass or skip.
std::string PostgresUrl();

}  // namespace storage::testing
