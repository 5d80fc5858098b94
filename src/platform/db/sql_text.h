// Local SQL texts made ready for SQLite: the table files a statement names, its named parameters,
// the file extension dropped from table names, "alter table … add" given the storage rules, and a
// column name that two joined tables share read as the first table's.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct TSqlText {
    std::string sql;                 // the text SQLite runs
    std::vector<std::string> files;  // full paths of the table files named, in order of appearance
    std::vector<std::string> params; // named parameters (":date1" -> "date1"), in order of appearance
    bool singleTableSelect = false;  // a select over one table without grouping, joining or DISTINCT
    bool ordered = false;            // the text has an ORDER BY
};

// The column names of a table file, to settle a column name that several tables of a select hold.
using TColumnsOf = std::function<std::vector<std::string>(const std::string& path)>;

// tableFiles: lower-case base name -> full path of every table file of the directory. Only table
// references (after FROM, JOIN, INTO, UPDATE) are rewritten, never an alias or a column of that spelling.
TSqlText PrepareSql(const std::string& sql, const std::map<std::string, std::string>& tableFiles,
                    const TColumnsOf& columnsOf = {});
// The parameter names alone.
std::vector<std::string> SqlParams(const std::string& sql);
