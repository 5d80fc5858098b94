// The shipped table files: one per definition, with the general price list and the administrator.
#include "data/ship_tables.h"

#include <filesystem>

#include "data/table_defs.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace fs = std::filesystem;

namespace {

// The rows a new installation starts with: the general price list and the administrator, whose
// password is the installation's initial password ("*").
void addShippedRows(TDatabase& db, const std::string& table, const fs::path& file) {
    const std::string alias = db.Attach(file.string());
    if (table == PriceListTableDef().name)
        db.Execute("INSERT INTO " + alias + ".pric(M1, M2) VALUES(?, ?)",
                   {Variant(kGeneralPriceListName), Variant(kGeneralPriceListId)});
    if (table == UsersTableDef().name)
        db.Execute("INSERT INTO " + alias + ".tqx(Name, pass, Qx) VALUES(?, ?, ?)",
                   {Variant("管理员"), Variant("*"), Variant("系统管理")});
}

// A small table of our own: the marker's presence is what counts, not its rows.
const TableDef& MarkerTableDef() {
    static const TableDef def{"wetcn.db", {{"Marker", TFieldType::ftString, 40}}, {}, {}};
    return def;
}

void MakeIfMissing(const TableDef& def, const fs::path& file) {
    fs::create_directories(file.parent_path());
    if (!fs::exists(file)) CreateTable(def, file.string());
}

} // namespace

void MakeShippedTemplates(const std::string& folderName) {
    const fs::path folder = fs::absolute(folderName);
    MakeIfMissing(MarkerTableDef(), folder / "org" / "tavo1.dt");
    for (const TemplateTarget& target : kTemplateTargets)
        MakeIfMissing(*FindTableDef(target.tableFile), folder / "org" / target.templateFile);
    MakeIfMissing(MarkerTableDef(), folder / "help" / "helpm.weu");
}

void MakeShippedTables(const std::string& folderName) {
    const fs::path folder = fs::absolute(folderName);
    fs::create_directories(folder);
    TDatabase& db = TDatabase::ForDirectory(folder.string());
    for (const TableDef* def : AllTableDefs()) {
        const fs::path file = folder / def->name;
        // The users' password hashes are for the owner's eyes only, as the installation settings are;
        // older program folders are made private too.
        const bool privateFile = def->name == UsersTableDef().name;
        if (!db.FindFile(def->name).empty()) {
            if (privateFile) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            continue;
        }
        CreateTable(*def, file.string());
        try {
            addShippedRows(db, def->name, file);
        } catch (...) {
            db.Detach(file.string());
            fs::remove(file); // so the next run makes it again, whole
            throw;
        }
        if (privateFile) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
    MakeShippedTemplates(folderName);
}
