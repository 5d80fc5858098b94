// The check of a printed PDF file. QPainter::end() returns true on a PDF printer even when the file's
// writes failed (a full disk), so the file itself is read back: a write lost on the way leaves the end
// missing or an object away from the place the cross-reference table gives it.
#include "platform/qt/pdf_file.h"

#include <QFile>
#include <QPrinter>

#include <string>

#include "platform/sys/whole_file.h"

namespace {

// Reads the unsigned number at `at`, moving past it; -1 when there is none.
qint64 Number(const QByteArray& bytes, qsizetype& at) {
    qint64 value = -1;
    for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
        if (value > (qint64{1} << 40)) return -1; // no figure of a print's file
        value = (value < 0 ? 0 : value * 10) + (bytes[at] - '0');
    }
    return value;
}

void SkipSpace(const QByteArray& bytes, qsizetype& at) {
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
}

// Each object the table lists as in use begins at its offset with "<number> <generation> obj".
bool ObjectsInPlace(const QByteArray& bytes, qsizetype at) {
    for (;;) {
        SkipSpace(bytes, at);
        if (bytes.mid(at, 7) == "trailer") return true;
        const qint64 first = Number(bytes, at);
        SkipSpace(bytes, at);
        const qint64 count = Number(bytes, at);
        if (first < 0 || count < 0) return false;
        for (qint64 i = 0; i < count; ++i) {
            SkipSpace(bytes, at);
            const qint64 offset = Number(bytes, at);
            ++at;
            const qint64 generation = Number(bytes, at);
            ++at;
            if (offset < 0 || generation < 0 || at >= bytes.size()) return false;
            const char kind = bytes[at++];
            const QByteArray header = QByteArray::number(first + i) + ' ' + QByteArray::number(generation) + " obj";
            if (kind == 'n' && bytes.mid(offset, header.size()) != header) return false;
            if (kind != 'n' && kind != 'f') return false;
        }
    }
}

// Whether the bytes are a whole PDF file as the print engine writes it: "%PDF-" at the start, "%%EOF" at
// the end, the cross-reference table where "startxref" says and each object where that table says.
bool WholePdf(const QByteArray& bytes) {
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF")) return false;
    qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0) return false;
    at += 9;
    SkipSpace(bytes, at);
    qsizetype table = Number(bytes, at);
    if (table < 0 || bytes.mid(table, 4) != "xref") return false;
    return ObjectsInPlace(bytes, table + 4);
}

std::string LocalName(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

} // namespace

bool PrintPdfFile(QPrinter& printer, const std::function<bool()>& paint) {
    const QString target = printer.outputFileName();
    const auto painted = [&](const std::string& temporary) {
        printer.setOutputFileName(QFile::decodeName(temporary.c_str()));
        const bool ok = paint();
        printer.setOutputFileName(target);
        return ok;
    };
    return WriteFileWhole(LocalName(target), painted, [](const std::string& bytes) {
        return WholePdf(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    });
}
