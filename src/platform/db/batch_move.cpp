// Batch append and copy between data sets and table files.
#include "platform/db/batch_move.h"

#include <filesystem>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/storage.h"
#include "platform/db/table.h"

// Opens the source and requires browse mode. The destination stays closed throughout and is
// reopened only if it was open. Source and destination columns are paired by position, up to the
// shorter field list.
void TBatchMove::Execute() {
    if (!Source || !Destination) DatabaseError("Batch move needs a source and a destination");
    moved_ = 0;
    Source->Open();
    Source->CheckBrowseMode();
    bool reopen = Destination->Active();
    Destination->Close();
    TDatabase& db = Destination->Database();
    if (Mode == batCopy) {
        std::string name = Destination->TableName();
        // On POSIX, filesystem::path only splits at '/'. With backslashes turned into slashes,
        // "data\tavo4.DB" yields the file name "tavo4.DB".
        std::replace(name.begin(), name.end(), '\\', '/');
        TableDef def{std::filesystem::path(name).filename().string(), Source->FieldDefs(), {}, {}};
        CreateTable(def, (std::filesystem::path(db.Directory()) / def.name).string());
    }
    std::string path = Destination->FilePath();
    if (path.empty()) TableMissing(Destination->TableName());
    // The columns come from the file's own definition. In append mode, source column i therefore
    // goes to the destination's i-th column whatever its name.
    TableDef def = db.Definition(path);
    size_t n = std::min(def.fields.size(), Source->FieldDefs().size());
    std::string columns, marks;
    for (size_t i = 0; i < n; ++i) {
        columns += (i ? ", " : "") + QuoteName(def.fields[i].name);
        marks += i ? ", ?" : "?";
    }
    {
        // The batch and the statement end at the closing brace, before Touch marks the file
        // changed and before the destination reopens.
        TWriteBatch batch(db);
        TStatement st(db,
                      "INSERT INTO " + db.QualifiedTable(path) + " (" + columns + ") VALUES (" + marks + ")",
                      {path});
        const auto& from = Source->FieldDefs();
        for (int r = 0; r < Source->RecordCount(); ++r) {
            const auto& values = Source->DisplayValues(r);
            for (size_t i = 0; i < n; ++i) {
                const Variant& v = values[i];
                // A date value moved into a non-date column is written as the date's stored text,
                // not as its date value.
                Variant program = IsDateType(from[i].type) && !IsDateType(def.fields[i].type)
                                      ? Variant(StoredText(from[i], v))
                                      : v;
                st.Bind(static_cast<int>(i + 1), StoreValue(def.fields[i], program));
            }
            st.Step();
            st.Reset();
            // Counts only rows already stepped. If Step throws, MovedCount gives the rows inserted
            // before the failure.
            ++moved_;
        }
    }
    db.Touch(path);
    if (reopen) Destination->Open();
}
