// Reads the helper's event store back in tests: the first column of each
// row of a query, as text. An absent or unreadable file gives no rows.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> QueryUsageStore(const std::filesystem::path& file, const char* sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The helper may be writing or closing the file (its last checkpoint) just now.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(s, 0);
                rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}
