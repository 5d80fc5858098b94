// WholeWorkbook: the zip archive walked through its central directory, each entry unpacked with zlib.
#include "common/whole_workbook.h"

#include <zlib.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace {

// These are the zip format's record signatures and the fixed sizes of each record before its
// variable-length fields. A method of 0 means stored, 8 means deflate.
constexpr uint32_t kEndRecord = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// All three must be present among the entry names, compared exactly.
const char* const kParts[] = {"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml"};

// Little-endian numbers at an offset; 0 beyond the end (every caller checks the room first).
uint32_t Read(std::string_view bytes, size_t at, int width) {
    uint32_t value = 0;
    // Bytes are accumulated from the highest offset down, so the bytes 50 4B 05 06 read back as
    // 0x06054b50.
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Whether the entry's data unpacks to `size` bytes with checksum `crc`.
bool Unpacks(std::string_view data, int method, uint32_t size, uint32_t crc) {
    // The buffer is sized from the directory's declared size, so a stream longer than that runs
    // out of room and fails.
    std::string out(size, '\0');
    if (method == kStored) {
        if (data.size() != size) return false;
        out.assign(data);
    } else if (method == kDeflated) {
        z_stream stream{};
        // A negative window size selects raw deflate without a zlib header, which is how zip
        // stores entry data.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&stream, Z_FINISH);
        // This fails on a truncated stream, on one needing more output room, and on one that ends
        // short of the declared size.
        const bool ended = result == Z_STREAM_END && stream.total_out == size;
        inflateEnd(&stream);
        if (!ended) return false;
    } else {
        return false;
    }
    // The CRC-32 of the unpacked bytes must equal the directory's checksum.
    return crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())) == crc;
}

} // namespace

bool WholeWorkbook(const std::string& file) {
    const std::string_view bytes = file;
    // The end record has no comment in a written workbook: it closes the file.
    if (bytes.size() < kEndRecordSize) return false;
    // The end record is expected in exactly the last 22 bytes, so an archive carrying a comment
    // fails.
    const size_t end = bytes.size() - kEndRecordSize;
    if (Read(bytes, end, 4) != kEndRecord) return false;
    // Offsets 10, 12 and 16 of the end record hold the total entry count, the directory size and
    // the directory's start.
    const uint32_t count = Read(bytes, end + 10, 2);
    const size_t directorySize = Read(bytes, end + 12, 4);
    size_t at = Read(bytes, end + 16, 4);
    // The directory must end exactly where the end record begins.
    if (at + directorySize != end) return false;
    std::set<std::string, std::less<>> names;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + kDirectoryEntrySize > end || Read(bytes, at, 4) != kDirectoryEntry) return false;
        const int method = static_cast<int>(Read(bytes, at + 10, 2));
        const uint32_t crc = Read(bytes, at + 16, 4);
        const size_t packed = Read(bytes, at + 20, 4);
        const uint32_t size = Read(bytes, at + 24, 4);
        const size_t nameLength = Read(bytes, at + 28, 2);
        // The extra-field length plus the entry-comment length: both are skipped to reach the next
        // entry.
        const size_t extra = Read(bytes, at + 30, 2) + Read(bytes, at + 32, 2);
        // Offset 42 holds where this entry's local header starts.
        const size_t local = Read(bytes, at + 42, 4);
        if (at + kDirectoryEntrySize + nameLength + extra > end) return false;
        const std::string_view name = bytes.substr(at + kDirectoryEntrySize, nameLength);
        at += kDirectoryEntrySize + nameLength + extra;

        if (local + kLocalHeaderSize > end || Read(bytes, local, 4) != kLocalHeader) return false;
        const size_t localName = Read(bytes, local + 26, 2);
        // The data follows the local header's own name and extra lengths, which may differ from
        // the directory's.
        const size_t data = local + kLocalHeaderSize + localName + Read(bytes, local + 28, 2);
        // The local header must repeat the directory's name byte for byte.
        if (data + packed > end || bytes.substr(local + kLocalHeaderSize, localName) != name) return false;
        if (!Unpacks(bytes.substr(data, packed), method, size, crc)) return false;
        // Duplicate names collapse into one here, but each duplicate was still checked.
        names.emplace(name);
    }
    // The declared entries must consume the whole directory.
    if (at != end) return false;
    for (const char* part : kParts)
        if (!names.contains(part)) return false;
    return true;
}
