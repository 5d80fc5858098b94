#include "platform/db/folder_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/file_layer.h"

struct FolderVfs::Layer {
    sqlite3_vfs vfs{}; // pAppData leads back here
    sqlite3_vfs* real = nullptr;
    std::string folder; // as the real layer names it, with a trailing '/'
    std::string name;
};

namespace {

using Layer = FolderVfs::Layer;

Layer& LayerOf(sqlite3_vfs* vfs) {
    return *static_cast<Layer*>(vfs->pAppData);
}

// A super-journal or a table's journal: the names a journal and a super-journal give each other.
bool IsJournalOfFolder(std::string_view name) {
    return IsSuperJournal(name) || name.ends_with("-journal");
}

bool Exists(const Layer& layer, const std::string& name) {
    int exists = 0;
    return layer.real->xAccess(layer.real, name.c_str(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK ||
           exists;
}

// A super-journal or journal named where the folder was: the file of that name in the folder, when the
// name finds nothing where it points and the folder holds such a file; "" otherwise (the name stands). A
// table's journal is taken from the folder only when its table file has left that place too: a file of the
// same name opened from another folder keeps its own journal, or none.
std::string Moved(const Layer& layer, const char* name) {
    if (!name || name[0] != '/') return "";
    const std::string_view path(name);
    const size_t slash = path.rfind('/');
    const std::string_view base = path.substr(slash + 1);
    if (path.substr(0, slash + 1) == layer.folder || !IsJournalOfFolder(base)) return "";
    constexpr std::string_view kJournal = "-journal";
    if (Exists(layer, name) || (base.ends_with(kJournal) &&
                                Exists(layer, std::string(path.substr(0, path.size() - kJournal.size())))))
        return "";
    std::string here = layer.folder + std::string(base);
    int exists = 0;
    if (layer.real->xAccess(layer.real, here.c_str(), SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
        return "";
    return here;
}

// The name the real layer is given.
std::string Resolved(const Layer& layer, const char* name) {
    std::string moved = Moved(layer, name);
    return moved.empty() ? std::string(name) : moved;
}

struct LayerFile {
    LayeredFile layered;
    char* name; // the name in the folder of a moved journal, which the real file keeps a pointer to
};

int Close(sqlite3_file* f) {
    const int rc = PassingMethods().xClose(f);
    std::free(reinterpret_cast<LayerFile*>(f)->name);
    return rc;
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods methods = PassingMethods();
    methods.xClose = Close;
    return methods;
}();

// A file name laid out as SQLite lays out its own (zero bytes before it, an empty parameter list after
// it), so that the real layer may look for parameters in it.
char* KeptName(const std::string& name) {
    char* kept = static_cast<char*>(std::calloc(name.size() + 8, 1));
    if (kept) std::memcpy(kept + 4, name.data(), name.size());
    return kept;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const Layer& layer = LayerOf(vfs);
    auto* own = reinterpret_cast<LayerFile*>(file);
    sqlite3_file* real = own->layered.real = reinterpret_cast<sqlite3_file*>(own + 1);
    own->name = nullptr;
    const std::string moved = Moved(layer, name);
    if (!moved.empty() && !(own->name = KeptName(moved))) return SQLITE_NOMEM;
    const int rc = layer.real->xOpen(layer.real, own->name ? own->name + 4 : name, real, flags, outFlags);
    own->layered.base.pMethods = real->pMethods ? &kMethods : nullptr;
    if (!real->pMethods) {
        std::free(own->name);
        own->name = nullptr;
    }
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    const Layer& layer = LayerOf(vfs);
    return layer.real->xDelete(layer.real, Resolved(layer, name).c_str(), syncDir);
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    const Layer& layer = LayerOf(vfs);
    return layer.real->xAccess(layer.real, Resolved(layer, name).c_str(), flags, out);
}

// By folder. Never destroyed: connections kept for the whole run let go of their layers at exit.
std::map<std::string, std::weak_ptr<FolderVfs>>& Layers() {
    static auto* layers = new std::map<std::string, std::weak_ptr<FolderVfs>>;
    return *layers;
}

} // namespace

bool IsSuperJournal(std::string_view fileName) {
    return fileName.starts_with("_commit") && fileName.find(".db-mj") != std::string_view::npos;
}

bool WriteLockHeld(sqlite3* db, const char* schema) {
    int held = 1;
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK && handle &&
        handle->pMethods)
        handle->pMethods->xCheckReservedLock(handle, &held);
    return held != 0;
}

bool JournalHeaderWritten(const std::string& journal) {
    char first = 0;
    std::ifstream(journal, std::ios::binary).read(&first, 1);
    return first != 0;
}

FolderVfs::FolderVfs(std::unique_ptr<Layer> layer) : layer_(std::move(layer)) {}

std::shared_ptr<FolderVfs> FolderVfs::Of(const std::string& folder) {
    std::weak_ptr<FolderVfs>& known = Layers()[folder];
    if (auto shared = known.lock()) return shared;
    static long made = 0;
    auto layer = std::make_unique<Layer>();
    layer->real = sqlite3_vfs_find(nullptr);
    std::vector<char> full(static_cast<size_t>(layer->real->mxPathname) + 1);
    if ((layer->real->xFullPathname(layer->real, folder.c_str(), static_cast<int>(full.size()), full.data()) &
         0xff) != SQLITE_OK)
        DatabaseError("Cannot name the folder " + folder);
    layer->folder = std::string(full.data()) + "/";
    layer->name = "folder-" + std::to_string(++made);
    layer->vfs = *layer->real;
    layer->vfs.pNext = nullptr;
    layer->vfs.zName = layer->name.c_str();
    layer->vfs.pAppData = layer.get();
    layer->vfs.szOsFile = static_cast<int>(sizeof(LayerFile)) + layer->real->szOsFile;
    layer->vfs.xOpen = Open;
    layer->vfs.xDelete = Delete;
    layer->vfs.xAccess = Access;
    if (sqlite3_vfs_register(&layer->vfs, 0) != SQLITE_OK) DatabaseError("Cannot name the folder " + folder);
    std::shared_ptr<FolderVfs> shared(new FolderVfs(std::move(layer)));
    known = shared;
    return shared;
}

FolderVfs::~FolderVfs() {
    sqlite3_vfs_unregister(&layer_->vfs);
    std::erase_if(Layers(), [](const auto& entry) { return entry.second.expired(); });
}

const char* FolderVfs::Name() const {
    return layer_->name.c_str();
}
