// The shipped table files of a new installation, made from the table definitions.
#pragma once

#include <string>

// Makes every shipped table file in folder that is not there yet, with the rows a new installation
// starts with; a file already there is left as it is. Throws on failure, leaving no half-made file.
// Also makes the template tables and the backup marker (MakeShippedTemplates).
void MakeShippedTables(const std::string& folder);

// The template tables of the data reset, empty, in org/ of folder: tavo1.dt (copied over tavo20.db) and
// tavo3.dt ... tavo9.dt, each with the columns of the table it refills (TemplateTargets); and the backup
// marker help/helpm.weu, a small table file of our own. Files already there are kept.
void MakeShippedTemplates(const std::string& folder);

// Template file of org/ and the table file it refills, in the order of the refill.
struct TemplateTarget {
    const char* templateFile;
    const char* tableFile;
};
inline constexpr TemplateTarget kTemplateTargets[] = {
    {"tavo3.dt", "tavo3.DB"}, {"tavo4.dt", "tavo4.DB"},  {"tavo5.dt", "tavo5.DB"}, {"tavo6.dt", "tavo21.DB"},
    {"tavo7.dt", "tavo2.DB"}, {"tavo8.dt", "tavojr.DB"}, {"tavo9.dt", "taget.db"},
};
