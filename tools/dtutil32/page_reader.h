// Reads the rows of a table file straight from its pages, without SQLite's b-tree code, so rows on intact
// pages stay readable when the header, the schema page or an interior page above them is damaged.
// Every walk visits a page at most once, so the work is bounded by the number of pages.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct StoredValue {
    int type = 5; // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
    long long integer = 0;
    double real = 0;
    std::string bytes; // text (UTF-8) or blob
};

struct PageRow {
    long long rowid = 0;
    std::vector<StoredValue> values;
};

struct SchemaRow {
    std::string type, name, tableName, sql;
    long long rootPage = 0;
};

// The row ids a page of a tree that could not be read held: above `low`, up to `high` (none when its
// parent was the top of the tree or the right-most child of the top).
struct LostRange {
    long long low = 0, high = 0;
    bool bounded = false;
};

// What a walk found: rows in page order, the leaf pages they came from, and the damage met.
struct PageScan {
    std::vector<PageRow> rows;
    std::set<uint32_t> pages;    // every page of the tree that could be read
    long long badCells = 0;      // cells on readable pages that could not be decoded
    bool damaged = false;        // a page of the tree could not be read
    std::vector<LostRange> lost; // one for each page of the tree that could not be read
};

class PageReader {
public:
    explicit PageReader(std::string image);

    uint32_t pageCount() const { return pageCount_; }
    // The page size the pages themselves show, whatever the header says; statedPageSize is the header's
    // (0 when the header is not readable or names no valid size).
    uint32_t pageSize() const { return pageSize_; }
    uint32_t statedPageSize() const { return statedPageSize_; }
    long long userVersion() const;

    // The rows of the table b-tree rooted at `root` (page 1 is the schema table).
    PageScan walkTable(uint32_t root);
    // The schema rows of page 1's tree; empty when none can be read.
    std::vector<SchemaRow> schema();
    // Table leaf pages that no walk has reached, that are not free and not overflow pages.
    PageScan orphanRows();
    // Pages of the file that are none of: b-tree page, free page, overflow page; plus pages that a tree
    // points to past the end of the file. Page 1 (the schema) is not counted, nor pages whose rows a
    // walk has bounded by their parent's keys (those are counted as rows, LostRange).
    int unreadablePages();

private:
    const unsigned char* page(uint32_t number) const;
    bool plausiblePage(uint32_t number) const;
    size_t headerOffset(uint32_t number) const { return number == 1 ? 100 : 0; }
    bool cellPointers(uint32_t number, size_t headerSize, std::vector<uint32_t>& cells) const;
    bool readCell(uint32_t number, uint32_t offset, PageRow& row);
    void readLeaf(uint32_t number, PageScan& scan);
    void markFreePages();

    std::string image_;
    uint32_t pageSize_ = 0, statedPageSize_ = 0, usable_ = 0, pageCount_ = 0;
    std::set<uint32_t> used_, free_, overflow_, missing_, bounded_;
};
