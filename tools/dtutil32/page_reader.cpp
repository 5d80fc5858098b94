// Page layout of the table files (SQLite format 3): a 100-byte file header on page 1, then on every
// b-tree page a header (type 13 table leaf, 5 table interior, 10/2 index), the cell pointer array and the
// cells; payloads that do not fit on a page continue on a chain of overflow pages.
#include "page_reader.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr unsigned char kTableLeaf = 13, kTableInterior = 5, kIndexLeaf = 10, kIndexInterior = 2;

uint32_t be16(const unsigned char* p) {
    return (uint32_t(p[0]) << 8) | p[1];
}
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool validPageSize(uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// Reads a variable-length integer; false when it runs past `end`.
bool varint(const unsigned char*& p, const unsigned char* end, uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const unsigned char byte = *p++;
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return true;
}

// Decodes a record (header of serial types, then the values); false unless it fills the payload exactly.
bool decodeRecord(const std::string& payload, std::vector<StoredValue>& values) {
    const auto* begin = reinterpret_cast<const unsigned char*>(payload.data());
    const unsigned char* end = begin + payload.size();
    const unsigned char* p = begin;
    uint64_t headerSize = 0;
    if (!varint(p, end, headerSize) || headerSize < 1 || headerSize > payload.size()) return false;
    const unsigned char* headerEnd = begin + headerSize;
    const unsigned char* body = headerEnd;
    while (p < headerEnd) {
        uint64_t serial = 0;
        if (!varint(p, headerEnd, serial) || serial == 10 || serial == 11 || values.size() >= 2000)
            return false;
        static constexpr std::array<int, 8> intBytes{0, 1, 2, 3, 4, 6, 8, 8};
        const uint64_t size =
            serial >= 12 ? (serial - 12) / 2 : (serial >= 1 && serial <= 7 ? intBytes[serial] : 0);
        if (size > uint64_t(end - body)) return false;
        StoredValue v;
        if (serial == 0) {
            v.type = SQLITE_NULL;
        } else if (serial <= 6) {
            v.type = SQLITE_INTEGER;
            uint64_t raw = (body[0] & 0x80) ? ~uint64_t(0) : 0;
            for (uint64_t i = 0; i < size; ++i)
                raw = (raw << 8) | body[i];
            v.integer = static_cast<long long>(raw);
        } else if (serial == 7) {
            v.type = SQLITE_FLOAT;
            uint64_t raw = 0;
            for (int i = 0; i < 8; ++i)
                raw = (raw << 8) | body[i];
            std::memcpy(&v.real, &raw, sizeof raw);
        } else if (serial == 8 || serial == 9) {
            v.type = SQLITE_INTEGER;
            v.integer = serial == 9;
        } else {
            v.type = serial % 2 ? SQLITE_TEXT : SQLITE_BLOB;
            v.bytes.assign(reinterpret_cast<const char*>(body), size);
        }
        body += size;
        values.push_back(std::move(v));
    }
    return p == headerEnd && body == end;
}

} // namespace

PageReader::PageReader(std::string image) : image_(std::move(image)) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(image_.data());
    const bool headerOk = image_.size() >= 100 && std::memcmp(bytes, "SQLite format 3", 16) == 0;
    const uint32_t stated = headerOk ? (be16(bytes + 16) == 1 ? 65536 : be16(bytes + 16)) : 0;
    statedPageSize_ = validPageSize(stated) ? stated : 0;
    const uint32_t reserved = headerOk ? bytes[20] : 0;
    auto use = [&](uint32_t size) {
        pageSize_ = size;
        usable_ = size - (reserved < size / 8 ? reserved : 0);
        pageCount_ = static_cast<uint32_t>(image_.size() / size);
    };
    // The header is not trusted: every size is scored by the pages at its boundaries that look like
    // b-tree pages. A smaller size meets the same boundaries, but the cells of a real page lie beyond
    // its end; a larger one meets only some of them. A whole number of pages and the header's word
    // break ties.
    long long best = -1;
    uint32_t chosen = 4096;
    for (uint32_t size = 512; size <= 65536; size *= 2) {
        use(size);
        long long score = 0;
        for (uint32_t n = 1; n <= pageCount_ && n <= 65536; ++n)
            score += plausiblePage(n);
        score = score * 4 + (image_.size() % size == 0 ? 2 : 0) + (size == statedPageSize_);
        if (score > best) {
            best = score;
            chosen = size;
        }
    }
    use(chosen);
}

// A b-tree page whose header, cell pointers and free-block chain all fit the page.
bool PageReader::plausiblePage(uint32_t number) const {
    const unsigned char* p = page(number);
    const size_t off = headerOffset(number);
    const unsigned char type = p[off];
    const size_t headerSize = type == kTableLeaf || type == kIndexLeaf           ? 8
                              : type == kTableInterior || type == kIndexInterior ? 12
                                                                                 : 0;
    std::vector<uint32_t> cells;
    if (headerSize == 0 || p[off + 7] > 60 || !cellPointers(number, headerSize, cells)) return false;
    const uint32_t contentStart = be16(p + off + 5) ? be16(p + off + 5) : 65536;
    for (uint32_t cell : cells)
        if (cell < contentStart || cell + 4 > usable_) return false;
    // Free blocks lie in the content area in rising order, each at least 4 bytes.
    uint32_t end = contentStart;
    for (uint32_t block = be16(p + off + 1); block != 0; block = be16(p + block)) {
        if (block < end || block + 4 > usable_) return false;
        const uint32_t size = be16(p + block + 2);
        if (size < 4 || block + size > usable_) return false;
        end = block + size;
    }
    return true;
}

long long PageReader::userVersion() const {
    if (image_.size() < 100) return 0;
    return static_cast<int32_t>(be32(reinterpret_cast<const unsigned char*>(image_.data()) + 60));
}

const unsigned char* PageReader::page(uint32_t number) const {
    return reinterpret_cast<const unsigned char*>(image_.data()) + size_t(number - 1) * pageSize_;
}

// The cell offsets of a b-tree page whose header is `headerSize` bytes; false when the header is not
// plausible. An offset outside the cell area is kept as 0, which no cell can start at.
bool PageReader::cellPointers(uint32_t number, size_t headerSize, std::vector<uint32_t>& cells) const {
    const unsigned char* p = page(number);
    const size_t off = headerOffset(number);
    const uint32_t count = be16(p + off + 3);
    const size_t arrayEnd = off + headerSize + 2 * size_t(count);
    uint32_t contentStart = be16(p + off + 5);
    if (contentStart == 0) contentStart = 65536;
    if (arrayEnd > usable_ || contentStart > usable_ || (count > 0 && contentStart < arrayEnd)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t cell = be16(p + off + headerSize + 2 * i);
        cells.push_back(cell >= arrayEnd && cell < usable_ ? cell : 0);
    }
    return true;
}

bool PageReader::readCell(uint32_t number, uint32_t offset, PageRow& row) {
    if (offset == 0) return false;
    const unsigned char* p = page(number) + offset;
    const unsigned char* end = page(number) + usable_;
    uint64_t payloadSize = 0, rowid = 0;
    if (!varint(p, end, payloadSize) || !varint(p, end, rowid)) return false;
    if (payloadSize > uint64_t(pageCount_) * usable_) return false;
    const uint64_t maxLocal = usable_ - 35, minLocal = (usable_ - 12) * 32 / 255 - 23;
    uint64_t local = payloadSize;
    if (payloadSize > maxLocal) {
        const uint64_t k = minLocal + (payloadSize - minLocal) % (usable_ - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (local > uint64_t(end - p) || (local < payloadSize && local + 4 > uint64_t(end - p))) return false;
    std::string payload(reinterpret_cast<const char*>(p), local);
    uint64_t remaining = payloadSize - local;
    uint32_t next = remaining ? be32(p + local) : 0;
    // Each overflow page belongs to one cell, so a chain that meets a page twice is damage.
    while (remaining > 0) {
        if (next < 2 || next > pageCount_ || overflow_.count(next) || used_.count(next)) return false;
        overflow_.insert(next);
        const unsigned char* q = page(next);
        const uint64_t chunk = std::min<uint64_t>(remaining, usable_ - 4);
        payload.append(reinterpret_cast<const char*>(q + 4), chunk);
        remaining -= chunk;
        next = be32(q);
    }
    row.rowid = static_cast<long long>(rowid);
    return decodeRecord(payload, row.values);
}

void PageReader::readLeaf(uint32_t number, PageScan& scan) {
    std::vector<uint32_t> cells;
    cellPointers(number, 8, cells);
    for (uint32_t cell : cells) {
        PageRow row;
        if (readCell(number, cell, row))
            scan.rows.push_back(std::move(row));
        else
            ++scan.badCells;
    }
}

PageScan PageReader::walkTable(uint32_t root) {
    PageScan scan;
    struct Visit {
        uint32_t page;
        LostRange range;
    };
    std::vector<Visit> stack{{root, {0, 0, false}}};
    auto lose = [&](uint32_t n, const LostRange& range) {
        scan.damaged = true;
        scan.lost.push_back(range);
        if (range.bounded)
            bounded_.insert(n);
        else if (n < 1 || n > pageCount_)
            missing_.insert(n);
    };
    while (!stack.empty()) {
        const auto [n, range] = stack.back();
        stack.pop_back();
        if (n < 1 || n > pageCount_) {
            lose(n, range);
            continue;
        }
        if (used_.count(n) || free_.count(n) || overflow_.count(n)) { // a page met twice: a loop
            scan.damaged = true;
            scan.lost.push_back(range);
            continue;
        }
        const unsigned char* p = page(n);
        const size_t off = headerOffset(n);
        std::vector<uint32_t> cells;
        if (p[off] == kTableLeaf && cellPointers(n, 8, cells)) {
            used_.insert(n);
            scan.pages.insert(n);
            readLeaf(n, scan);
        } else if (p[off] == kTableInterior && cellPointers(n, 12, cells)) {
            used_.insert(n);
            scan.pages.insert(n);
            // Child i holds the row ids above key i-1 up to key i; the right-most child those above the
            // last key. It comes last, so the children are pushed in reverse.
            std::vector<Visit> children;
            long long low = range.low;
            bool keysKnown = true;
            for (uint32_t cell : cells) {
                uint64_t key = 0;
                const unsigned char* k = p + cell + 4;
                if (cell == 0 || cell + 4 > usable_ || !varint(k, page(n) + usable_, key)) {
                    scan.damaged = true;
                    keysKnown = false;
                    continue;
                }
                const long long high = static_cast<long long>(key);
                children.push_back({be32(p + cell), {low, high, keysKnown}});
                low = high;
            }
            children.push_back({be32(p + off + 8), {low, range.high, keysKnown && range.bounded}});
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(*it);
        } else {
            lose(n, range);
        }
    }
    return scan;
}

std::vector<SchemaRow> PageReader::schema() {
    std::vector<SchemaRow> rows;
    if (pageCount_ == 0) return rows;
    for (const PageRow& r : walkTable(1).rows) {
        const auto& v = r.values;
        if (v.size() != 5 || v[0].type != SQLITE_TEXT || v[1].type != SQLITE_TEXT ||
            v[3].type != SQLITE_INTEGER || v[4].type != SQLITE_TEXT)
            continue;
        rows.push_back({v[0].bytes, v[1].bytes, v[2].bytes, v[4].bytes, v[3].integer});
    }
    return rows;
}

void PageReader::markFreePages() {
    if (image_.size() < 100 || !free_.empty()) return;
    uint32_t trunk = be32(reinterpret_cast<const unsigned char*>(image_.data()) + 32);
    // Stops at anything that does not look like a trunk page, so a garbled header frees no live page.
    while (trunk >= 2 && trunk <= pageCount_ && !free_.count(trunk) && !used_.count(trunk)) {
        const unsigned char* q = page(trunk);
        const uint32_t count = be32(q + 4);
        if (q[0] == kTableLeaf || q[0] == kTableInterior || count > (usable_ - 8) / 4) break;
        std::vector<uint32_t> leaves;
        for (uint32_t i = 0; i < count; ++i)
            leaves.push_back(be32(q + 8 + 4 * i));
        if (std::any_of(leaves.begin(), leaves.end(), [&](uint32_t n) { return n < 2 || n > pageCount_; }))
            break;
        free_.insert(trunk);
        free_.insert(leaves.begin(), leaves.end());
        trunk = be32(q);
    }
}

PageScan PageReader::orphanRows() {
    markFreePages();
    PageScan scan;
    for (uint32_t n = 2; n <= pageCount_; ++n) {
        std::vector<uint32_t> cells;
        if (used_.count(n) || free_.count(n) || overflow_.count(n) || page(n)[0] != kTableLeaf ||
            !cellPointers(n, 8, cells))
            continue;
        used_.insert(n);
        scan.pages.insert(n);
        readLeaf(n, scan);
    }
    return scan;
}

int PageReader::unreadablePages() {
    markFreePages();
    int count = static_cast<int>(missing_.size());
    for (uint32_t n = 2; n <= pageCount_; ++n) {
        if (used_.count(n) || free_.count(n) || overflow_.count(n) || bounded_.count(n)) continue;
        const unsigned char type = page(n)[0];
        std::vector<uint32_t> cells;
        const bool btree = ((type == kTableLeaf || type == kIndexLeaf) && cellPointers(n, 8, cells)) ||
                           ((type == kTableInterior || type == kIndexInterior) && cellPointers(n, 12, cells));
        count += !btree;
    }
    return count;
}
