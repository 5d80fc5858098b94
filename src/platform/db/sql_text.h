// Local SQL texts made ready for SQLite: the table files a statement names, its named parameters,
// the file extension dropped from table names, "alter table … add" given the storage rules.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TSqlText {
    std::string sql;                 // the text SQLite runs
    std::vector<std::string> files;  // full paths of the table files named, in order of appearance
    std::vector<std::string> params; // named parameters (":date1" -> "date1"), in order of appearance
    bool singleTableSelect = false;  // a select over one table without grouping, joining or DISTINCT
};

// tableFiles: lower-case base name -> full path of every table file of the directory.
TSqlText PrepareSql(const std::string& sql, const std::map<std::string, std::string>& tableFiles);
// The parameter names alone.
std::vector<std::string> SqlParams(const std::string& sql);
