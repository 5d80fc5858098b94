// Small table files for the data layer's tests: a movement-like key-less table and a keyed one.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "support/temp_data_dir.h"

inline TableDef LinesDef(const std::string& name = "lines.DB") {
    return {name,
            {{"M1", TFieldType::ftString, 10},
             {"M2", TFieldType::ftString, 20},
             {"M8", TFieldType::ftDate, 0},
             {"M10", TFieldType::ftString, 12},
             {"M13", TFieldType::ftFloat, 0},
             {"M18", TFieldType::ftFloat, 0},
             {"M20", TFieldType::ftString, 16},
             {"mz", TFieldType::ftFloat, 0}},
            {},
            {}};
}

class DbTest : public ::testing::Test {
protected:
    TempDataDir dir;

    void Make(const TableDef& def) { CreateTable(def, dir.File(def.name)); }

    void OpenTable(TTable& t, const std::string& name) {
        t.SetDatabaseName(dir.Path());
        t.SetTableName(name);
        t.Open();
    }

    // Appends rows given as texts per column ("" leaves the column blank/null).
    void Fill(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
        TTable t;
        OpenTable(t, name);
        for (const auto& row : rows) {
            t.Append();
            for (size_t i = 0; i < row.size(); ++i)
                if (!row[i].empty()) t.Fields(static_cast<int>(i))->SetAsString(row[i]);
            t.Post();
        }
    }

    // Another program's statements on a file, on a connection of its own (with the text order of its indexes).
    static void RunElsewhere(const std::string& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        AddGbkCollation(db);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_free(error);
        sqlite3_close_v2(db);
    }

    static std::vector<std::string> Column(TDataSet& t, const std::string& field) {
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName(field)->AsString());
        return out;
    }
};

// The statements of the connection that read row ids while work ran: the ids alone, with the columns the
// walks of the file read, or every id gathered.
inline int RowIdReadsDuring(TDatabase& db, const std::function<void()>& work) {
    int reads = 0;
    sqlite3_trace_v2(
        db.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* seen, void* statement, void*) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            const std::string text = sql ? sql : "";
            if (text.rfind("SELECT rowid", 0) == 0 || text.find("tavo_take_row_id") != std::string::npos)
                ++*static_cast<int*>(seen);
            return 0;
        },
        &reads);
    work();
    sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
    return reads;
}
