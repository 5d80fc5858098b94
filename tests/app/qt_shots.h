// Pictures of windows and report pages drawn through Qt on the offscreen platform, written to the build
// folder's pictures/ for a person to look at, and rough measures that they are not blank.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "data/ship_tables.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/report_painter.h"
#include "platform/report/quick_report.h"
#include "platform/sys/files.h"
#include "support/picture_file.h"
#include "support/temp_data_dir.h"

// The Qt application of one test.
class ScreensApp {
public:
    ScreensApp() : qt_(argc_, argv_) {}

private:
    static inline int argc_ = 1;
    static inline char program_[] = "test_app";
    static inline char* argv_[] = {program_, nullptr};
    QApplication qt_;
};

// A program folder of the shipped tables, current for the test's time.
class ScreensFolder : public TempDataDir {
public:
    ScreensFolder() : previous_(GetCurrentDir()) {
        MakeShippedTables(Path());
        SetCurrentDir(Path());
    }
    ~ScreensFolder() { SetCurrentDir(previous_); }

private:
    std::string previous_;
};

inline int Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

inline QImage Shot(QtBackend& backend, TComponent* window, const std::string& name) {
    QCoreApplication::processEvents();
    QWidget* widget = backend.WidgetOf(window);
    EXPECT_NE(widget, nullptr) << name;
    if (!widget) return {};
    QImage shot = widget->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(PictureFile(name))));
    return shot;
}

inline int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

// Runs `answer` once on the next modal widget of class W, as soon as it is in front with its own loop
// running; a widget never shown leaves it waiting until the backend goes or its timer is deleted.
template <class W>
QTimer* WhenInFront(QtBackend& backend, std::function<void(W*)> answer) {
    auto* poll = new QTimer(&backend);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!widget) return;
        poll->stop();
        poll->deleteLater();
        answer(widget);
    });
    poll->start(5);
    return poll;
}

// Answers the save dialog of the next print to a PDF file: `file` typed as the name and 保存 pressed, or
// for an empty name 取消. The file the dialog proposed goes to `proposed`.
inline void AnswerPdfFile(QtBackend& backend, const std::string& file, std::string* proposed = nullptr) {
    WhenInFront<QFileDialog>(backend, [file, proposed](QFileDialog* dialog) {
        // The folder's list fills in the background and selects a proposed file that exists: typing goes
        // after it, as a person types into a dialog already drawn.
        const QString offered = dialog->selectedFiles().value(0);
        auto* list = dialog->findChild<QAbstractItemView*>("listView");
        QElapsedTimer waited;
        waited.start();
        while (QFileInfo::exists(offered) && list && !list->selectionModel()->hasSelection() &&
               waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (proposed) *proposed = offered.toStdString();
        if (file.empty()) return dialog->reject();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        if (list) list->selectionModel()->clearSelection(); // what a person's typing unselects
        name->setText(QString::fromStdString(file));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog checks the name as its 保存 does
    });
}

// 打印机设置 chose "打印到文件(PDF)", and the next print is saved as this file.
inline void ChoosePdf(QtBackend& backend, const std::string& file) {
    PrinterChoice choice;
    choice.pdfFile = QString::fromStdString(file);
    backend.SetChoice(choice);
    AnswerPdfFile(backend, file);
}

// The text a PDF file gives back, as a reader's search or copy finds it (pdftotext of scripts/setup), or
// with "-bbox" its words with their places.
inline std::string PdfText(const std::string& file, const std::string& options = "") {
    std::string text;
    if (FILE* pipe = popen(("pdftotext -enc UTF-8 " + options + " '" + file + "' - 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << "pdftotext " << file << ": " << text;
    }
    return text;
}

// The first page of the report as the Qt renderer draws it at 96 dpi (A4 unless told).
inline QImage PagePicture(TQuickRep* report, const std::string& name, QSize size = QSize(794, 1123)) {
    ReportDocument document = report->Layout();
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    if (document.pages.empty()) return page;
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintReportPage(painter, document.pages[0], QSizeF(size));
    painter.end();
    EXPECT_TRUE(page.save(QString::fromStdString(PictureFile(name))));
    return page;
}
