// Every window picture drawn for a person to look at, one row each: the rows the folder holds, how a user
// opens the window, the picture's name, and what the window must show, read from the Qt widgets and the
// picture (a caption drawn where its control is, a picture's colours where it lies, a grid's rows, the
// columns a grid shows whole).
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/qt_shots.h"
#include "billing/bill_layouts.h"
#include "billing/bill_window.h"
#include "billing/loss_conversion_dialog.h"
#include "billing/payments_window.h"
#include "billing/rent_summary_window.h"
#include "billing/return_status_window.h"
#include "common/flag_during.h"
#include "common/please_wait.h"
#include "contracts/catalogue_window.h"
#include "contracts/contract_details_window.h"
#include "contracts/contract_register_window.h"
#include "contracts/current_contract.h"
#include "contracts/document_window.h"
#include "contracts/fee_dialog.h"
#include "contracts/movement_lines.h"
#include "contracts/price_list_window.h"
#include "contracts/termination_window.h"
#include "platform/db/table.h"
#include "platform/qt/cut_figures.h"
#include "platform/qt/grid_peer.h"
#include "platform/qt/qt_convert.h"
#include "platform/sys/files.h"
#include "settlement/holiday_note_print.h"
#include "settlement/holiday_window.h"
#include "settlement/settlement_fixture.h"
#include "settlement/settlement_window.h"
#include "settlement/sheet_print_layout.h"
#include "settlement/statement_tables.h"
#include "shell/about_box.h"
#include "shell/backup_window.h"
#include "shell/clean_data_window.h"
#include "shell/creation_order.h"
#include "shell/deleted_contracts_window.h"
#include "shell/help_window.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "shell/password_recovery_window.h"
#include "shell/permission_window.h"
#include "shell/settings_window.h"
#include "shell/splash_window.h"
#include "shell/video_window.h"
#include "stats/rent_breakdown_window.h"
#include "stats/statistics_help_window.h"
#include "stats/statistics_window.h"
#include "stats/unreturned_quantities_window.h"
#include "stock/initial_stock_window.h"
#include "stock/purchases_window.h"
#include "stock/sales_note_layout.h"
#include "stock/sales_window.h"
#include "stock/stock_take_window.h"
#include "stock/stock_window.h"
#include "support/headless_test.h"
#include "support/movement_fixture.h"
#include "support/table_rows.h"

namespace {

namespace fs = std::filesystem;

// What a window shows: captions of named controls, pictures of named images, texts in a named grid's rows.
struct Caption {
    // Name of the component as the window's FindComponent looks it up; the widget behind it must
    // show `text` once every '&' mnemonic marker is removed.
    const char* control;
    const char* text;
};
struct GridRows {
    const char* grid;
    // CheckShows asks for exactly as many model rows as entries here, and row r must hold rows[r]
    // in some column, so the order must follow the grid's sort order.
    std::vector<const char*> rows; // a text each row shows, in order
};
// A grid shows its columns from the first through the one of this title whole, without scrolling, also
// once a long list brings up its vertical scroll bar.
struct WholeColumns {
    const char* grid;
    const char* through;
};
// A grid's money column (by its title) or a money box (no column): room for 12 characters where no layout
// sets its width; where one does, a figure wider than it shows the cut mark.
struct Money {
    const char* control;
    // Left null, `control` names a line edit rather than a grid, and only the room for twelve
    // characters is checked.
    const char* column = nullptr;
    // True switches the check from "twelve characters fit" to "a figure one digit too wide is
    // drawn as the cut mark alone".
    bool layoutWidth = false;
};
// A text wider than its grid cell: drawn cut with the mark at its end, as Qt's elide does, and whole as the
// cell's tooltip.
struct CutText {
    const char* grid;
    const char* text;
};
// A grid's column (by its title) whole in sight, or brought whole into sight by the horizontal scroll bar.
struct ReachableColumn {
    const char* grid;
    const char* column;
};
// CheckShows works through these lists in field order: captions, pictures, grids, then the four
// later lists. The rows of kWindows fill the first three by position and leave the rest empty
// unless they give them.
struct Shows {
    std::vector<Caption> captions;
    std::vector<const char*> pictures;
    std::vector<GridRows> grids;
    std::vector<WholeColumns> columns = {};
    std::vector<Money> money = {};
    std::vector<CutText> cutTexts = {};
    std::vector<ReachableColumn> reachable = {};
};

// The program of one row, started through Qt in a fresh folder of the shipped tables.
class Program {
public:
    // Maps each control of the program to the Qt widget that draws it, through WidgetOf; every
    // check reads its widgets through this.
    QtBackend backend;
    // Records the processes the program asks to start; the help_window row counts them.
    RecordedProcesses processes;
    // The fresh folder the row's tables were written to; the PDF files printed during a row are
    // written here as well.
    std::string folder;
    // Draws the window, saves its picture and checks what it shows; `shows` of the row unless told.
    std::function<void(TForm*)> draw;
};

// One test case: `picture` names the saved shot and the gtest case, `write` fills the tables,
// `open` drives the program, and `shows` is checked against the drawn window.
struct WindowPicture {
    const char* picture;
    std::function<void(const std::string& folder)> write; // before the program starts
    std::function<void(Program&)> open;                   // calls draw once the window is up
    Shows shows;
};

// Serves as the gtest parameter name, so each picture name in kWindows must be unique and made
// only of letters, digits and underscores, as gtest asks of such names.
std::string Name(const WindowPicture& row) {
    return row.picture;
}
// gtest prints a parameter with this in failure messages instead of dumping the bytes of the
// struct.
void PrintTo(const WindowPicture& row, std::ostream* out) {
    *out << row.picture;
}

// How many pixels of the area differ clearly from its most common colour (the background).
int Ink(const QImage& image, const QRect& area) {
    // Clipping to the image keeps pixel() inside it; an area wholly outside leaves `counts` empty,
    // and the function returns 0.
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty()) return 0;
    // Starts from the smallest colour value in the map; because the comparison below is strict, a
    // tie keeps the colour that comes first.
    QRgb background = counts.begin()->first;
    for (const auto& [colour, n] : counts)
        if (n > counts[background]) background = colour;
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison is a bool, so each pixel adds 0 or 1.
            ink += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                       std::abs(qBlue(p) - qBlue(background)) >
                   120;
        }
    return ink;
}

// Plain mean of red, green and blue over the area, clipped to the image; alpha is not read.
QColor MeanColour(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    double r = 0, g = 0, b = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    // The divisor is kept at least 1, so an area outside the image gives black (0, 0, 0) instead
    // of dividing by zero.
    const double n = std::max<qsizetype>(1, qsizetype(inside.width()) * inside.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Null when no component has that name or when it is not a TControl; every caller asserts on that.
TControl* Control(TForm* window, const char* name) {
    return dynamic_cast<TControl*>(window->FindComponent(name));
}

// The widget's rectangle in the window's coordinates, which are also the coordinates of the
// window's shot.
QRect PlaceIn(QWidget* window, QWidget* widget) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Fails when the named column ends to the right of the room the grid has, with the edge of every
// column in the message so the widths in question can be read off.
void CheckWholeColumns(QtBackend& backend, TForm* window, const WholeColumns& whole) {
    SCOPED_TRACE(whole.grid);
    TControl* grid = Control(window, whole.grid);
    ASSERT_NE(grid, nullptr);
    auto* view = qobject_cast<QTableView*>(backend.WidgetOf(grid));
    ASSERT_NE(view, nullptr);
    const QScrollBar* bar = view->verticalScrollBar();
    // With the vertical bar hidden, its hinted width is taken away in advance, so the columns must
    // fit as if a longer list had brought the bar up. A 600-pixel viewport with a 17-pixel bar
    // hint leaves 583; a column ending at 590 fails.
    const int room = view->viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    const QHeaderView* header = view->horizontalHeader();
    // Gathers "title right-edge" pairs only for the failure message.
    std::string edges = "room " + std::to_string(room) + ":";
    int through = -1;
    for (int i = 0; i < header->count(); ++i) {
        const QString title = view->model()->headerData(i, Qt::Horizontal).toString();
        edges += " " + title.toStdString() + " " +
                 std::to_string(header->sectionPosition(i) + header->sectionSize(i));
        // If two columns share the title, the later one is checked.
        if (title == QString::fromUtf8(whole.through)) through = i;
    }
    ASSERT_GE(through, 0) << "no column " << whole.through << "; " << edges;
    // sectionPosition counts from the first column and ignores scrolling, so the check holds at
    // any scroll position.
    EXPECT_LE(header->sectionPosition(through) + header->sectionSize(through), room) << edges;
}

// Twelve characters: a sign, eight digits, the point and two decimals, the widest money text the
// boxes and columns must hold.
const QString kTwelveCharacterMoney = QStringLiteral("-12345678.90");

// Dark pixels of the picture in the columns [from, to).
int DarkColumns(const QImage& picture, int from, int to) {
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = std::max(0, from); x < std::min(to, picture.width()); ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    return dark;
}

// The grid's delegate draws a number field's figure, or another text, into a picture of a cell this wide.
QImage CellWith(QTableView* view, const QFont& font, int width, const QString& text, bool figure = true) {
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    model.setData(index, text);
    model.setData(index, font, Qt::FontRole);
    model.setData(index, figure, kGridFigureRole);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, width, view->verticalHeader()->defaultSectionSize());
    option.widget = view;
    // The white fill makes DarkColumns count only what the delegate paints.
    QImage picture(option.rect.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    view->itemDelegate()->paint(&painter, option, index);
    return picture;
}

// For a box, twelve characters must fit inside its frame and margins; for a grid column without a
// layout width they must fit its section; with one, an overflowing figure must show as the mark
// alone.
void CheckMoney(QtBackend& backend, TForm* window, const Money& money) {
    SCOPED_TRACE(std::string(money.control) + " " + (money.column ? money.column : ""));
    TControl* control = Control(window, money.control);
    ASSERT_NE(control, nullptr);
    if (!money.column) {
        auto* box = qobject_cast<QLineEdit*>(backend.WidgetOf(control));
        ASSERT_NE(box, nullptr);
        constexpr int kFrameAndMargins = 8; // a 2-pixel frame and a 2-pixel text margin each side
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(kTwelveCharacterMoney),
                  box->width() - kFrameAndMargins);
        return;
    }
    auto* grid = dynamic_cast<TDBGrid*>(control);
    ASSERT_NE(grid, nullptr);
    auto* view = qobject_cast<QTableView*>(backend.WidgetOf(grid));
    ASSERT_NE(view, nullptr);
    // The view's model is taken to be the program's GridModel; CoreColumn turns a header section
    // into the grid's column index, whose Font is what the delegate draws with.
    const GridModel* model = static_cast<const GridModel*>(view->model());
    int section = -1;
    // The loop runs to the end, so a repeated title resolves to its last section.
    for (int i = 0; i < model->columnCount(); ++i)
        if (model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() ==
            QString::fromUtf8(money.column))
            section = i;
    ASSERT_GE(section, 0);
    const QFont font = QtFont(grid->Columns()[model->CoreColumn(section)]->Font);
    const int width = view->horizontalHeader()->sectionSize(section);
    // The indent the delegate leaves before a figure; the same 2 pixels appear in the cut-text and
    // edge checks.
    constexpr int kIndent = 2;
    if (!money.layoutWidth) {
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(kTwelveCharacterMoney), width - kIndent);
        return;
    }
    // Starting from ".99", one '9' is prepended while the figure still fits, so the loop ends on
    // the shortest figure that no longer fits: with n nines fitting and n+1 not, the figure drawn
    // has n+1 nines.
    QString figure = QStringLiteral(".99");
    while (QFontMetrics(font).horizontalAdvance(figure) <= width - kIndent)
        figure.prepend('9');
    // Drawn as a figure (the default of CellWith), which is where the cut mark applies.
    const QImage cell = CellWith(view, font, width, figure);
    // The mark takes the indent plus its own width; over 10 dark pixels there show the mark, and
    // no dark pixel from one past it to the second-last column shows no digit drawn beside it. The
    // rightmost pixel column is not counted.
    const int mark = kIndent + QFontMetrics(font).horizontalAdvance(kCutFigureMark);
    EXPECT_GT(DarkColumns(cell, 0, mark), 10) << "the mark";
    EXPECT_EQ(DarkColumns(cell, mark + 1, width - 1), 0) << "no digit beside the mark";
}

// Null when the grid name is unknown or its widget is not a table view; callers assert on the
// result.
QTableView* GridView(QtBackend& backend, TForm* window, const char* grid) {
    TControl* control = Control(window, grid);
    return control ? qobject_cast<QTableView*>(backend.WidgetOf(control)) : nullptr;
}

// The first column with this display title, or -1 when none has it.
int ColumnTitled(const QTableView* view, const char* title) {
    for (int i = 0; i < view->model()->columnCount(); ++i)
        if (view->model()->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(title)) return i;
    return -1;
}

// Scans row by row, column by column, and returns the first cell whose display text equals `text`,
// or an invalid index when none does.
QModelIndex CellHolding(const QTableView* view, const QString& text) {
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->index(r, c).data().toString() == text) return view->model()->index(r, c);
    return {};
}

// The cell's whole text is its tooltip where the pointer rests on it.
void ExpectTooltip(QTableView* view, const QPoint& at, const QString& text) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), text);
    QToolTip::hideText();
}

// Needs a cell holding exactly `cut.text`; its right-elided form must differ from it, and the
// delegate must draw the whole text pixel for pixel as it draws that elided form.
void CheckCutText(QtBackend& backend, TForm* window, const CutText& cut) {
    SCOPED_TRACE(std::string(cut.grid) + " " + cut.text);
    QTableView* view = GridView(backend, window, cut.grid);
    ASSERT_NE(view, nullptr);
    const QString whole = QString::fromUtf8(cut.text);
    const QModelIndex cell = CellHolding(view, whole);
    ASSERT_TRUE(cell.isValid()) << "no cell holds it";
    // Brings the cell into the viewport so its visualRect, and the tooltip event sent to its
    // centre, land on the drawn cell.
    view->scrollTo(cell);
    const QRect place = view->visualRect(cell);
    const QFont font = cell.data(Qt::FontRole).value<QFont>();
    constexpr int kIndent = 2;
    // The text the delegate should show: cut at the cell's width less the indent, with the
    // ellipsis at its end.
    const QString shown = QFontMetrics(font).elidedText(whole, Qt::ElideRight, place.width() - kIndent);
    // The row's data must be longer than its cell; otherwise the check would pass without anything
    // being cut.
    ASSERT_NE(shown, whole) << "the text fits its cell: the row shows nothing cut";
    // U+2026 is the ellipsis character that Qt's right elide appends.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    const QImage drawn = CellWith(view, font, place.width(), whole, false);
    // Both pictures come from the same delegate, width and font, so equality means it elides the
    // whole text exactly as QFontMetrics::elidedText does.
    EXPECT_TRUE(drawn == CellWith(view, font, place.width(), shown, false)) << "drawn with the mark at its end";
    // Whatever was cut, the tooltip gives the whole text.
    ExpectTooltip(view, place.center(), whole);
}

// The grid's right edge cuts the figure's cell: the part in sight shows the cut mark, never the figure's
// beginning, and the whole figure as the tooltip. Scrolled sideways, its left edge cuts the date's cell:
// the date shows from its beginning in the part in sight, not cut through at the edge.
void ExpectCutAtTheEdges(QtBackend& backend, TForm* window, const char* grid, const char* figure,
                         const char* date) {
    // Two cells of the same grid: the figure's cell must already be cut by the viewport's right
    // edge, and the date's cell is then scrolled so the left edge cuts it.
    SCOPED_TRACE(std::string(grid) + " " + figure);
    QTableView* view = GridView(backend, window, grid);
    ASSERT_NE(view, nullptr);
    const QModelIndex cell = CellHolding(view, QString::fromUtf8(figure));
    ASSERT_TRUE(cell.isValid()) << "no cell holds it";
    constexpr int kIndent = 2;
    const int mark =
        kIndent + QFontMetrics(cell.data(Qt::FontRole).value<QFont>()).horizontalAdvance(kCutFigureMark);
    // The part of the figure's cell the viewport shows, in viewport coordinates.
    QRect sight = view->visualRect(cell).intersected(view->viewport()->rect());
    // The row data and window size must leave the figure's cell partly out of sight; if the grid
    // shows it whole, there is no edge case to check.
    ASSERT_LT(sight.width(), view->visualRect(cell).width()) << "the grid's edge does not cut the cell";
    // The visible part must hold the mark plus at least 10 pixels, so "no digit beside the mark"
    // covers more than the mark itself.
    ASSERT_GT(sight.width(), mark + 10);
    // A grab of the real viewport drawing, not a CellWith picture, so it shows what clipping at
    // the grid's edge leaves.
    QImage shown = view->viewport()->grab(sight).toImage();
    EXPECT_GT(DarkColumns(shown, 0, mark), 10) << "the mark";
    EXPECT_EQ(DarkColumns(shown, mark + 1, shown.width()), 0) << "no digit beside the mark";
    // The tooltip is asked for 5 pixels inside the visible part, within the cut cell.
    ExpectTooltip(view, QPoint(sight.left() + 5, sight.center().y()), QString::fromUtf8(figure));

    const QModelIndex day = CellHolding(view, QString::fromUtf8(date));
    ASSERT_TRUE(day.isValid());
    QScrollBar* bar = view->horizontalScrollBar();
    // The scroll mode and bar position are saved here and restored at the end, so the checks that
    // follow see the grid as it was.
    const QAbstractItemView::ScrollMode mode = view->horizontalScrollMode();
    const int start = bar->value();
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel); // as the desktop's look scrolls
    // visualRect's left is relative to the viewport, so adding it plus 6 to the bar's value puts
    // the date's cell 6 pixels left of the edge. A cell at 250 with the bar at 0 gives a value of
    // 256 and a left of -6.
    bar->setValue(bar->value() + view->visualRect(day).left() + 6);
    // That offset holds only with per-pixel scrolling, which is why the mode is switched above.
    ASSERT_EQ(view->visualRect(day).left(), -6);
    sight = view->visualRect(day).intersected(view->viewport()->rect());
    shown = view->viewport()->grab(sight).toImage();
    // The first two visible columns must hold no ink, so no glyph is drawn cut through at the
    // edge; ink between 2 and 10 shows the date starting in the visible part.
    EXPECT_EQ(DarkColumns(shown, 0, kIndent), 0) << "no character cut through at the edge";
    EXPECT_GT(DarkColumns(shown, kIndent, kIndent + 8), 0) << "the date's beginning";
    view->setHorizontalScrollMode(mode);
    bar->setValue(start);
}

// Passes at once when the column is already whole; otherwise the horizontal bar must be visible
// and some position of it must show the column whole.
void CheckReachable(QtBackend& backend, TForm* window, const ReachableColumn& reachable) {
    SCOPED_TRACE(std::string(reachable.grid) + " " + reachable.column);
    QTableView* view = GridView(backend, window, reachable.grid);
    ASSERT_NE(view, nullptr);
    const int column = ColumnTitled(view, reachable.column);
    ASSERT_GE(column, 0);
    const QHeaderView* header = view->horizontalHeader();
    const auto whole = [&] {
        // Whole means the section starts at or after the viewport's left edge and ends at or
        // before its right edge.
        const int left = header->sectionViewportPosition(column);
        return left >= 0 && left + header->sectionSize(column) <= view->viewport()->width();
    };
    if (whole()) return;
    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "cut at the grid's edge, and no scroll bar";
    const int start = bar->value();
    // Steps through each bar value from the minimum and stops at the first one that shows the
    // column whole; the bar is put back to its starting value afterwards.
    for (int at = bar->minimum(); at <= bar->maximum() && !whole(); ++at)
        bar->setValue(at);
    EXPECT_TRUE(whole()) << "no place of the scroll bar shows it whole";
    bar->setValue(start);
}

// `shot` is the picture saved for the window; ink and colour checks read it at the places the
// widgets hold inside the top-level widget.
void CheckShows(QtBackend& backend, TForm* window, const QImage& shot, const Shows& shows) {
    QWidget* top = backend.WidgetOf(window);
    ASSERT_NE(top, nullptr);
    for (const Caption& c : shows.captions) {
        SCOPED_TRACE(c.control);
        TControl* control = Control(window, c.control);
        ASSERT_NE(control, nullptr);
        QWidget* widget = backend.WidgetOf(control);
        ASSERT_NE(widget, nullptr);
        // Visible to the top widget, so a hidden parent panel also fails the caption.
        EXPECT_TRUE(widget->isVisibleTo(top));
        // The "text" property is read generically, so the control may be a label, button, check
        // box or radio button alike.
        EXPECT_EQ(widget->property("text").toString().remove('&').toStdString(), c.text);
        // The widget sits at the control's own Left and Top within its parent, so the program's
        // layout numbers are kept as given.
        EXPECT_EQ(widget->pos(), QPoint(control->Left(), control->Top())) << "its place";
        // More than 10 ink pixels within the widget's rectangle in the shot, so the caption is
        // drawn there and not only held as text.
        EXPECT_GT(Ink(shot, PlaceIn(top, widget)), 10) << "the caption is drawn where its control is";
    }
    for (const char* name : shows.pictures) {
        SCOPED_TRACE(name);
        auto* image = dynamic_cast<TImage*>(Control(window, name));
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->Picture().Empty());
        // The same file the control's picture came from, loaded and converted to RGB32 so its
        // colours compare like the shot's.
        const QImage file = LoadPicture(image->Picture().FileName()).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(file.isNull());
        const QRect place = PlaceIn(top, backend.WidgetOf(image));
        // Stretched over the control, or from its top-left corner and cut at its size.
        const QRect shown =
            image->Stretch() ? place : QRect(place.topLeft(), file.size().boundedTo(place.size()));
        // A stretched picture is compared with the mean of the whole file; an unstretched one only
        // with the part that fits. The drawn mean may differ by up to 12 in each channel.
        const QColor expected =
            MeanColour(image->Stretch() ? file : file.copy(QRect(QPoint(0, 0), shown.size())), file.rect());
        const QColor drawn = MeanColour(shot, shown);
        EXPECT_NEAR(drawn.red(), expected.red(), 12);
        EXPECT_NEAR(drawn.green(), expected.green(), 12);
        EXPECT_NEAR(drawn.blue(), expected.blue(), 12);
    }
    for (const GridRows& g : shows.grids) {
        SCOPED_TRACE(g.grid);
        TControl* grid = Control(window, g.grid);
        ASSERT_NE(grid, nullptr);
        auto* view = qobject_cast<QTableView*>(backend.WidgetOf(grid));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        // Exact count: a missing or extra row fails before any text is read.
        ASSERT_EQ(model->rowCount(), int(g.rows.size()));
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < model->columnCount(); ++c)
                texts << model->index(r, c).data().toString();
            // The expected text may be in any column; the message lists the row's texts joined by
            // '|'.
            EXPECT_TRUE(texts.contains(QString::fromUtf8(g.rows[r])))
                << r << ": " << texts.join('|').toStdString();
            // From the row's first cell to its last, mapped from the viewport into the window, so
            // the ink check reads the row where the shot shows it.
            const QRect row = view->visualRect(model->index(r, 0))
                                  .united(view->visualRect(model->index(r, model->columnCount() - 1)));
            EXPECT_GT(Ink(shot, QRect(view->viewport()->mapTo(top, row.topLeft()), row.size())), 10)
                << r << ": the row is drawn";
        }
    }
    for (const WholeColumns& whole : shows.columns)
        CheckWholeColumns(backend, window, whole);
    for (const Money& money : shows.money)
        CheckMoney(backend, window, money);
    for (const CutText& cut : shows.cutTexts)
        CheckCutText(backend, window, cut);
    for (const ReachableColumn& reachable : shows.reachable)
        CheckReachable(backend, window, reachable);
}

// Rows of the folders.

void ButtonPictures(const std::string&) {
    // Points the program at the build's dist folder, where the shipped button pictures lie; the
    // row's folder is not used.
    SetProgramFolder(TAVO_BINARY_DIR "/dist");
}

// Two contracts in tavo3.DB with M15 set to 1; deleted_contracts_window expects DBGrid1 to list
// DEL-004 then DEL-005.
void DeletedContracts(const std::string&) {
    AddRow("tavo3.DB", {{"M1", "DEL-004"},
                        {"M2", "甲公司分部"},
                        {"M4", "东大街1号"},
                        {"M5", "5551234"},
                        {"M6", "2024-02-02"},
                        {"M14", "2024-04-30"},
                        {"M15", 1},
                        {"M20", "租出合同"}});
    AddRow("tavo3.DB",
           {{"M1", "DEL-005"}, {"M2", "乙工程队"}, {"M6", "2024-03-01"}, {"M15", 1}, {"M20", "租入合同"}});
}

// Contract HT2026001 with lines and payments dated inside 2024-03-01 to 2024-04-30, the period
// OpenBill sets.
void SettledContract(const std::string& folder) {
    ButtonPictures(folder);
    WriteContract({"HT2026001", "否", ""});
    WriteLine("HT2026001", 1, "2024-03-01", 100);
    WriteLine("HT2026001", -1, "2024-04-10", 40);
    WriteLine("HT2026001", 1, "2024-04-15", 0, 1230, "运费");
    WritePayment("HT2026001", "2024-03-20", 50, "租金");
    WritePayment("HT2026001", "2024-04-05", -300, "退押金", "押-租");
}

// A catalogue row in tavo.DB with M13 "0".
void AddItem(const char* code, const char* name, const char* unit, double rent) {
    AddRow("tavo.DB", {{"M2", code}, {"M1", name}, {"M4", unit}, {"M5", rent}, {"M13", "0"}});
}

// Unlike ButtonPictures, the program folder becomes the row's own, with the two button pictures
// copied in. fs::copy with default options fails on an existing file, so this relies on the folder
// being fresh.
void Catalogue(const std::string& folder) {
    AddItem("G1", "钢管", "米", 0.015);
    AddItem("K1", "直角扣件", "个", 0.01);
    AddItem("P3012", "钢模板", "平米", 0.2);
    // The buttons' pictures in a program folder of the test's own: the editor writes there.
    const fs::path dist = fs::path(TAVO_BINARY_DIR) / "dist";
    for (const char* picture : {"button_ok.png", "button_close.png"})
        fs::copy(dist / picture, fs::path(folder) / picture);
    SetProgramFolder(folder);
}

// The button pictures from dist plus the tables WriteMovementFixture fills.
void Movements(const std::string& folder) {
    ButtonPictures(folder);
    WriteMovementFixture();
}

// Three lines for contract HT'1, two with number 1 and one with 2, on different dates;
// rent_out_document_list draws the document list over them.
void MovementDocuments(const std::string& folder) {
    Movements(folder);
    for (const auto& [n, date] :
         {std::pair{1, "2024-04-01"}, std::pair{1, "2024-04-03"}, std::pair{2, "2024-04-05"}})
        WriteMovementLine("HT'1", 1, n, date);
}

// Three rent-out lines of contract HT'1 on one date, two sharing the name 钢管; with the subtotal
// box ticked, rent_out_subtotal_view expects Table1 to hold 5 records.
void MovementSubtotals(const std::string& folder) {
    Movements(folder);
    const struct {
        const char *code, *name, *size;
        double pieces, quantity;
    } rows[] = {{"GG6", "钢管", "6米", 2, 12}, {"KJ", "扣件", "直角", 10, 10}, {"GG3", "钢管", "3米", 3, 9}};
    for (const auto& r : rows)
        AddRow("tavo21.DB", {{"M1", r.code},
                             {"M2", r.name},
                             {"M3", r.size},
                             {"M8", "2024-03-10"},
                             {"M10", "HT'1"},
                             {"M16", r.pieces},
                             {"M17", r.quantity},
                             {"M18", 1},
                             {"M20", "HT'1-1"},
                             {"M21", 1}});
}

// A rent-out line whose code and size are longer than their columns.
void LongTexts(const std::string& folder) {
    Movements(folder);
    // The 20-character code and long size here are longer than their columns; rent_out_long_size
    // expects the size text cut with the ellipsis and whole as the tooltip.
    AddRow("tavo21.DB", {{"M1", "JSGG-48X3.5-6000-001"},
                         {"M2", "钢管"},
                         {"M3", "Φ48*3.5*6m 国标加厚镀锌"},
                         {"M8", "2024-03-10"},
                         {"M10", "HT'1"},
                         {"M16", 2},
                         {"M17", 12},
                         {"M18", 1},
                         {"M20", "HT'1-1"},
                         {"M21", 1}});
}

// Copies the help pages recursively, overwriting files of the same name, and the icon into the
// row's folder, then points the program there; help_window expects the browser to show 目录.
void HelpPages(const std::string& folder) {
    const fs::path dist = fs::path(TAVO_BINARY_DIR) / "dist";
    fs::copy(dist / "help", fs::path(folder) / "help",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(dist / "program_icon.jpg", fs::path(folder) / "program_icon.jpg");
    SetProgramFolder(folder);
}

// Two rent-out lines of HT001 dated 2024-04-01; holiday_window expects the note's PDF to hold φ48,
// 1200 and 3500 from them.
void RentOutLines(const std::string&) {
    for (const auto& [code, name, quantity] :
         {std::tuple{"G1", "钢管", 1200}, std::tuple{"K1", "扣件", 3500}})
        AddRow("tavo21.DB", {{"M1", code},
                             {"M2", name},
                             {"M3", "φ48"},
                             {"M4", "米"},
                             {"M6", 0.012},
                             {"M8", "2024-04-01"},
                             {"M10", "HT001"},
                             {"M17", quantity},
                             {"M18", 1}});
}

// Three catalogue rows with M13 "0"; initial_stock filters the catalogue on m13='0' and expects
// DBGrid1 to list all three.
void StockItems(const std::string& folder) {
    ButtonPictures(folder);
    AddRow("tavo.DB", {{"M2", "G1"},
                       {"M1", "钢管"},
                       {"M3", "Φ48"},
                       {"M4", "米"},
                       {"M10", 6.0},
                       {"M13", "0"},
                       {"Mcs", 1200},
                       {"Msl", 7200}});
    AddRow("tavo.DB",
           {{"M2", "K1"}, {"M1", "直角扣件"}, {"M4", "个"}, {"M13", "0"}, {"Mcs", 5000}, {"Msl", 5000}});
    AddRow(
        "tavo.DB",
        {{"M2", "P3012"}, {"M1", "钢模板"}, {"M3", "300×1200"}, {"M4", "平米"}, {"M8", 0.36}, {"M13", "0"}});
}

// Two contracts; contract_register opens on HT-002, and the termination rows open the window
// through the same button.
void RegisterContracts(const std::string& folder) {
    ButtonPictures(folder);
    AddRow("tavo3.DB", {{"M1", "HT-001"},
                        {"M2", "甲建筑公司"},
                        {"M4", "东大街1号"},
                        {"M6", "2024-03-05"},
                        {"M14", "2024-04-30"},
                        {"M11", "是"},
                        {"M15", 0},
                        {"M20", "租出合同"}});
    AddRow("tavo3.DB", {{"M1", "HT-002"},
                        {"M2", "乙工程队"},
                        {"M5", "5551234"},
                        {"M6", "2024-04-01"},
                        {"M15", 0},
                        {"M20", ""}});
}

// `kind` picks the fields: 1 writes the date 2024-04-01 and pieces and quantity into M16 and M17;
// any other kind writes 2024-04-09 and M11 and M5. Kind -2 also writes `amount` into M13 and the
// text 丢失处理 into M19, e.g. (-2, 2, 12, 240) gives M11=2, M5=12, M13=240.
void AddReturnLine(const char* code, const char* name, const char* size, int kind, double pieces,
                   double quantity, double amount = 0) {
    TTable lines;
    lines.SetTableName("tavo21.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("M1")->SetAsString(code);
    lines.FieldByName("M2")->SetAsString(name);
    lines.FieldByName("M3")->SetAsString(size);
    lines.FieldByName("M4")->SetAsString("米");
    lines.FieldByName("M8")->SetAsDateTime(EncodeDate(2024, 4, kind == 1 ? 1 : 9));
    lines.FieldByName("M10")->SetAsString("HT001");
    lines.FieldByName(kind == 1 ? "M16" : "M11")->SetAsFloat(pieces);
    lines.FieldByName(kind == 1 ? "M17" : "M5")->SetAsFloat(quantity);
    lines.FieldByName("M18")->SetAsInteger(kind);
    if (kind == -2) {
        lines.FieldByName("M13")->SetAsFloat(amount);
        lines.FieldByName("M19")->SetAsString("丢失处理");
    }
    lines.Post();
}

// Five lines of HT001; return_situation_window expects Table3 to hold 5 records once the window
// has counted them.
void ReturnLines(const std::string&) {
    AddReturnLine("G6", "钢管", "6米", 1, 200, 1200);
    AddReturnLine("G3", "钢管", "3米", 1, 100, 300);
    AddReturnLine("G6", "钢管", "6米", -1, 150, 900);
    AddReturnLine("K1", "扣件", "直角", 1, 500, 500);
    AddReturnLine("G6", "钢管", "6米", -2, 2, 12, 240);
}

// One more return of K1: 520 against the 500 rented out, the row conversion_dialog locates by M1 =
// K1.
void OverReturnedLines(const std::string& folder) {
    ReturnLines(folder);
    AddReturnLine("K1", "扣件", "直角", -1, 520, 520);
}

// A settled contract with a rent-out of an item whose code is 20 characters long.
void SettledLongCode(const std::string& folder) {
    SettledContract(folder);
    AddRow("tavo21.DB", {{"M1", "JSGG-48X3.5-6000-001"},
                         {"M2", "钢管"},
                         {"M3", "Φ48*3.5*6m"},
                         {"M4", "米"},
                         {"M6", 0.1},
                         {"M8", "2024-03-01"},
                         {"M10", "HT2026001"},
                         {"M18", 1},
                         {"M17", 60}});
}

// Sales document S000001 in tavo5.DB and two tavo4.DB lines pointing at it through M8.
void SalesDocument(const std::string& folder) {
    ButtonPictures(folder);
    AddRow("tavo5.DB", {{"M1", "S000001"}, {"M2", "¥1,250.00"}, {"M3", "甲建筑公司"}});
    AddRow("tavo4.DB", {{"M7", "G1"},
                        {"M9", "2024-03-05"},
                        {"M1", "钢管"},
                        {"M2", "Φ48"},
                        {"M10", 100},
                        {"M4", 600},
                        {"M3", "M"},
                        {"M5", 2},
                        {"M6", 1200},
                        {"M8", "S000001"}});
    AddRow("tavo4.DB", {{"M7", "K1"},
                        {"M9", "2024-03-05"},
                        {"M1", "扣件"},
                        {"M10", 50},
                        {"M4", 50},
                        {"M3", "个"},
                        {"M5", 1},
                        {"M6", 50},
                        {"M8", "S000001"}});
}

// A sale in the hundreds of millions beside the document's lines.
void LargeSale(const std::string& folder) {
    SalesDocument(folder);
    AddRow("tavo4.DB", {{"M7", "B1"},
                        {"M9", "2024-03-06"},
                        {"M1", "钢板"},
                        {"M10", 5},
                        {"M4", 5},
                        {"M3", "块"},
                        {"M5", 39921157.95},
                        {"M6", 199605789.75},
                        {"M8", "S000001"}});
}

// Three rows of C1 in tavo2.DB: M11 is the quantity over 6 (600 gives 100, 300 gives 50, 3 gives
// 0.5), and M12 is set only for the row with a compensation, 3 × 50 = 150. The sheet's PDF must
// hold 6米 and 108 from the first row.
void SheetLines(const std::string& folder) {
    ButtonPictures(folder);
    WriteContract({"C1", "否", ""});
    for (const auto& [name, size, quantity, amount, compensation] :
         {std::tuple{"钢管", "6米", 600.0, 108.0, 0.0}, std::tuple{"钢管", "3米", 300.0, 54.0, 0.0},
          std::tuple{"扣件", "丢失", 3.0, 0.0, 50.0}})
        AddRow("tavo2.DB", {{"M10", "C1"},
                            {"M1", "GG6"},
                            {"M2", name},
                            {"M3", size},
                            {"M4", "米"},
                            {"M14", "2024-03-01"},
                            {"M8", "2024-03-10"},
                            {"M11", quantity / 6},
                            {"M5", quantity},
                            {"M6", 0.02},
                            {"M7", amount},
                            {"M13", compensation},
                            {"M12", compensation ? quantity * compensation : 0}});
}

// Two open contracts, each with one rent-out line of 100; OpenStatistics starts from HT-001.
void StatisticsContracts(const std::string& folder) {
    ButtonPictures(folder);
    for (const auto& [number, customer] :
         {std::pair{"HT-001", "甲建筑公司"}, std::pair{"HT-002", "乙工程队"}}) {
        AddRow("tavo3.DB", {{"M1", number},
                            {"M2", customer},
                            {"M6", "2024-03-05"},
                            {"M11", "否"},
                            {"M15", 0},
                            {"M20", "租出合同"}});
        AddRow("tavo21.DB", {{"M1", "G1"},
                             {"M2", "钢管"},
                             {"M6", 0.1},
                             {"M8", "2024-03-10"},
                             {"M10", number},
                             {"M18", 1},
                             {"M17", 100}});
    }
}

// A purchase row whose Jr, 1200000, purchases expects as 1,200,000.00 in Edit2; two catalogue
// rows; and a stock-take row for 扣件, the one row stock_take expects.
void StockRegisters(const std::string& folder) {
    ButtonPictures(folder);
    AddRow("tavogj.DB", {{"Bh", "G1"},
                         {"Rq", "2024-03-05"},
                         {"Mc", "钢管"},
                         {"Gg", "Φ48"},
                         {"Js", 100},
                         {"Sl", 600},
                         {"Dw", "M"},
                         {"Dj", 2000},
                         {"Jr", 1200000}});
    AddRow("tavo.DB", {{"M1", "钢管"},
                       {"M2", "G1"},
                       {"M3", "Φ48"},
                       {"M4", "M"},
                       {"M10", 6.0},
                       {"M11", 2000.0},
                       {"M13", "0"},
                       {"Mcs", 500.0}});
    AddRow("tavo.DB", {{"M1", "扣件"}, {"M2", "K1"}, {"M4", "个"}, {"M13", "0"}, {"Mcs", 2000.0}});
    AddRow("tavopd.DB", {{"Bh", "K1"},
                         {"Rq", "2024-03-05"},
                         {"Mc", "扣件"},
                         {"Js", 5},
                         {"Sl", 5},
                         {"Dw", "个"},
                         {"Lx", "盘亏"}});
}

// Leaves the shipped tables as the fresh folder holds them.
void NoRows(const std::string&) {}

// How a user opens the windows.

void Showing(TForm* window, Program& p) {
    window->Show();
    p.draw(window);
    window->Hide();
}

// Picks HT2026001 as the main window would, opens the settlement window, sets both date pairs to
// 2024-03-01 through 2024-04-30, and opens the bill, which must come up; ticking CheckBox9 (增强色 in
// the bill's captions) comes last.
void OpenBill() {
    Form2->Edit1->SetText("HT2026001");
    Form2->PanelC();
    UserInput::Click(Form2->SpeedButton6);
    Form1->periodStart->SetDate(EncodeDate(2024, 3, 1));
    Form1->periodEnd->SetDate(EncodeDate(2024, 4, 30));
    Form1->DateTimePicker2->SetDate(EncodeDate(2024, 3, 1));
    Form1->DateTimePicker1->SetDate(EncodeDate(2024, 4, 30));
    UserInput::Click(Form1->BitBtn4);
    ASSERT_TRUE(Form11->Visible());
    UserInput::Click(Form11->CheckBox9);
}

// An 800-pixel main window with contract HT'1 chosen; the quote in the number is kept as the
// fixture writes it.
void ChooseMovementContract() {
    Form2->SetWidth(800);
    Form2->Edit1->SetText("HT'1");
    Form2->PanelC();
}

// The rent-out window is modal: `inside` runs once it is up, then it closes.
void InRentOutWindow(const std::function<void()>& inside) {
    ChooseMovementContract();
    // A zero-interval single shot runs only once the event loop turns, which is inside the modal
    // loop the click below starts; closing ends that loop so the click returns. Capturing `inside`
    // by reference holds because the click blocks until then.
    QTimer::singleShot(0, [&] {
        inside();
        Form18->Close();
    });
    UserInput::Click(Form2->SpeedButton4);
}

// The return window with a line of a fee.
void OpenReturnDocument() {
    ChooseMovementContract();
    // Prepares the return window for the current contract, then appends a line straight to its
    // line table, with M19 holding the fee text the return_document row draws.
    Form19->PrepareForCurrentContract();
    TTable& lines = LineTables->ReturnLines();
    lines.Append();
    for (const auto& [field, text] : {std::pair{"M1", "GG6"}, std::pair{"M2", "钢管"}, std::pair{"M4", "米"},
                                      std::pair{"M19", "修理费|12.5米"}, std::pair{"M10", "HT'1"},
                                      std::pair{"M18", "-1"}, std::pair{"M20", "HT'1-1"}})
        lines.FieldByName(field)->SetAsString(text);
    lines.Post();
}

void OpenHoliday() {
    // HT001 is the contract of the RentOutLines fixture.
    Current->Set("宏达建筑工程有限公司", "HT001");
    Form1->BitBtn3->Click();
    Form14->SpeedButton1Click(Form14);
}

void OpenReturnSituation() {
    Current->Set("宏达建筑工程有限公司", "HT001");
    // April 2024 covers the dates AddReturnLine writes, 2024-04-01 and 2024-04-09.
    Form13->DateTimePicker1->SetDate(EncodeDate(2024, 4, 1));
    Form13->DateTimePicker2->SetDate(EncodeDate(2024, 4, 30));
    Form13->Table2->SetFilter(LossAndConversionFilter("HT001"));
    Form13->BitBtn7Click(Form13);
    Form13->ShowLossAndConversionTotal();
    Form13->Show();
}

// The sales window on the first document, as picked in its customer list.
void OpenSalesDocument() {
    Form2->Show();
    // The first document of Table3, then the list's close-up handler, as when a user picks it.
    Form5->Table3->First();
    Form5->DBLookupComboBox1CloseUp(Form5);
    Form5->Show();
}

// The bill's 汇总统计.
void DrawRentSummary(Program& p) {
    // The bill must be open before its BitBtn6 can show the summary, which must come up.
    OpenBill();
    UserInput::Click(Form11->BitBtn6);
    ASSERT_TRUE(Form22->Visible());
    p.draw(Form22);
}

void OpenStatistics() {
    Form2->Edit1->SetText("HT-001");
    Form2->PanelC();
    Form2->SpeedButton10Click(Form2);
    Form27->BitBtn6Click(Form27);
    Form27->BitBtn5Click(Form27);
    // The statistics run must have finished once before the windows built on them are drawn.
    EXPECT_EQ(Form27->statisticsDone, 1);
}

// A dialog of the return situation opens above it, stay-on-top as it is: transient for it, and a dialog
// to the desktop, which learns only a dialog's transient parent; on top as well.
void ExpectInFrontOfReturnSituation(Program& p, TForm* dialog, TBitBtn* button) {
    // The timer's callback runs inside the dialog's modal loop; closing there lets the click
    // return, and `seen` shows that the callback ran at all.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = p.backend.WidgetOf(dialog);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowType(), Qt::Dialog);
        // The dialog's native window must name the return situation's native window as its
        // transient parent.
        EXPECT_EQ(window->windowHandle()->transientParent(), p.backend.WidgetOf(Form13)->windowHandle());
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        seen = true;
        dialog->Close();
    });
    UserInput::Click(button);
    EXPECT_TRUE(seen);
}

// A file dialog comes up in front of the window it is asked from: transient for it, and on top as well
// when that window stays on top. Cancelled here.
void ExpectFileDialogInFront(Program& p, TForm* opener, TControl* button) {
    // The zero timer fires inside the file dialog's modal loop started by the click; reject
    // cancels it, so nothing is opened or saved.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any other modal is closed so the click can return instead of waiting forever.
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            if (modal) modal->close();
            return;
        }
        const QWidget* window = p.backend.WidgetOf(opener);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), window->windowHandle());
        // The stay-on-top flag is asked of the dialog only when the opening window has it.
        if (window->windowFlags() & Qt::WindowStaysOnTopHint) {
            EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        }
        seen = true;
        dialog->reject();
    });
    UserInput::Click(button);
    EXPECT_TRUE(seen) << button->Name;
}

// The texts a PDF of the program's folder gives back hold every part.
void ExpectPdfTexts(Program& p, const char* file, const std::vector<std::string>& parts) {
    // PdfText gives the file's text; each part must appear somewhere in it, and a failure prints
    // the whole text.
    const std::string text = PdfText(p.folder + "/" + file);
    for (const std::string& part : parts)
        EXPECT_NE(text.find(part), std::string::npos) << file << " lacks " << part << ":\n" << text;
}

// One row per picture: name, table writer, opening steps and expected contents, in that order;
// each row becomes its own test case.
const WindowPicture kWindows[] = {
    {"startup_splash",
     NoRows,
     [](Program& p) {
         // The splash picture must lie in the program folder ButtonPictures does not set here, the
         // one beside the test program.
         ASSERT_TRUE(FileExists(ProgramFolder() + kSplashPicture))
             << "the pictures lie beside the test program";
         p.draw(Form34);
     },
     {{}, {"Image1"}, {}}},
    {"please_wait",
     NoRows,
     [](Program& p) {
         // Showing the please-wait note with this text; its Label1 must show the same text,
         // leading spaces included, though Caption is compared as given.
         ShowPleaseWait("  正在统计，请稍等...", 0);
         QWidget* note = p.backend.WidgetOf(Form29);
         // A splash to the desktop: no caption bar, and so no close, minimise or maximise button.
         EXPECT_EQ(note->windowType(), Qt::SplashScreen);
         p.draw(Form29);
         note->close(); // as the desktop asks on a close key
         QCoreApplication::processEvents();
         // The close request is ignored: both the form and its widget must still be visible
         // afterwards.
         EXPECT_TRUE(Form29->Visible() && note->isVisible());
         Form29->Hide();
     },
     {{{"Label1", "  正在统计，请稍等..."}}, {}, {}}},
    {"startup_login",
     NoRows,
     [](Program& p) {
         // Shown by its creation, then handed over by the splash once its bar is full.
         ASSERT_TRUE(Form51->Visible());
         // With the bar's width set, one call of the timer handler does what a tick would when the
         // splash hands over to the login.
         Form34->Image2->SetWidth(140);
         Form34->Timer1Timer(Form34);
         auto* users = qobject_cast<QComboBox*>(p.backend.WidgetOf(Form51->DBLookupComboBox1));
         ASSERT_NE(users, nullptr);
         // The shipped tables hold a single user, shown as the one choice.
         EXPECT_EQ(users->currentText().toStdString(), "管理员");
         EXPECT_EQ(users->count(), 1);
         p.draw(Form51);
     },
     {{{"Label14", "用户名："}, {"Label4", "密 码："}, {"Button1", "确定"}}, {"Image1", "Image5"}, {}}},
    {"startup_main_window",
     NoRows,
     [](Program& p) {
         // As the login reveals it.
         Form2->SetBounds(0, 0, 800, 592);
         p.draw(Form2);
         // Resized and maximised, the panels follow the window: the status bar stays at the bottom.
         QWidget* status = p.backend.WidgetOf(Form2->StatusBar1);
         ASSERT_NE(status, nullptr);
         auto statusAtBottom = [&](const char* when) {
             QCoreApplication::processEvents();
             // geometry().bottom() is the last pixel row inside the widget, so bottom + 1 equals
             // the parent's height when the bar touches the bottom edge.
             EXPECT_EQ(status->geometry().bottom() + 1, status->parentWidget()->height()) << when;
             EXPECT_EQ(status->width(), status->parentWidget()->width()) << when;
         };
         Form2->SetBounds(0, 0, 1024, 700);
         statusAtBottom("resized");
         Form2->SetWindowState(wsMaximized);
         statusAtBottom("maximised");
         auto* list = qobject_cast<QTreeWidget*>(p.backend.WidgetOf(Form2->ListView2));
         ASSERT_NE(list, nullptr);
         // The second column's right edge must reach the viewport's right edge, taking up whatever
         // the first column leaves.
         EXPECT_EQ(list->header()->sectionViewportPosition(1) + list->header()->sectionSize(1),
                   list->viewport()->width())
             << "内容 fills the rest of the list";
     },
     {{{"SpeedButton4", "出租单"}, {"SpeedButton6", "结算单"}, {"SpeedButton14", "退出"}}, {}, {}}},
    {"startup_contract_details",
     NoRows,
     [](Program& p) {
         Form15->Show();
         p.draw(Form15);
         // Columns no window sized are as wide as their titles at least: 详细信息's titles are whole.
         auto* details = qobject_cast<QTableView*>(p.backend.WidgetOf(Form15->DBGrid1));
         ASSERT_NE(details, nullptr);
         for (int i = 0; i < details->model()->columnCount(); ++i) {
             const QString title = details->model()->headerData(i, Qt::Horizontal).toString();
             const QFont font = details->model()->headerData(i, Qt::Horizontal, Qt::FontRole).value<QFont>();
             // Four pixels beyond the header title's width in the header font, for each column.
             EXPECT_GE(details->horizontalHeader()->sectionSize(i), QFontMetrics(font).horizontalAdvance(title) + 4)
                 << title.toStdString();
         }
         Form15->Hide();
     },
     {{{"Label5", "名称："}, {"Label1", "地址："}, {"Label8", "经办人身份证号码："}},
      {},
      {},
      {{"DBGrid1", "日租金（元）"}}}},
    {"startup_settings",
     NoRows,
     [](Program& p) { Showing(Form16, p); },
     {{{"Label1", "单位名称："}, {"BitBtn3", "权限设置"}, {"BitBtn1", "确定"}}, {}, {}}},
    {"startup_password_prompt",
     NoRows,
     [](Program& p) { Showing(Form24, p); },
     {{{"Label1", "请输入编辑密码："}, {"Button1", "确定"}, {"Button2", "取消"}}, {}, {}}},

    {"backup_window_menu",
     DeletedContracts,
     [](Program& p) {
         Form20->ShowMenuMode();
         Form20->Edit1->SetText("备份/tavo.de");
         Form20->Show();
         p.draw(Form20);
         // Asked once per radio button choice, as Button2 opens its dialog in either mode.
         ExpectFileDialogInFront(p, Form20, Form20->Button2);
         Form20->RadioButton2->SetChecked(true);
         ExpectFileDialogInFront(p, Form20, Form20->Button2);
     },
     {{{"RadioButton1", "数据备份"}, {"Label1", "文件位置："}, {"Button2", "浏览"}}, {}, {}}},
    {"backup_window_help",
     DeletedContracts,
     [](Program& p) {
         Form20->ShowMenuMode();
         Form20->Show();
         // SpeedButton4's handler shows the window's help panel, whose Button7 is checked.
         Form20->SpeedButton4Click(Form20);
         p.draw(Form20);
     },
     {{{"Button7", "关闭"}}, {}, {}}},
    {"backup_window_exit",
     DeletedContracts,
     [](Program& p) {
         Form20->ShowExitMode();
         p.draw(Form20);
     },
     {{{"Label2", "是否进行数据库备份？"}}, {}, {}}},
    {"clean_data_window",
     NoRows,
     [](Program& p) {
         // The box is filled before showing, so the picture shows a typed password.
         Form33->Edit1->SetText("abc");
         Showing(Form33, p);
     },
     {{{"Label2", "编辑密码："}, {"Button1", "确定"}, {"Button2", "取消"}}, {}, {}}},
    {"deleted_contracts_window",
     DeletedContracts,
     [](Program& p) {
         // The list must be opened before the window shows it.
         Form30->OpenList();
         Showing(Form30, p);
     },
     {{{"Label1", "已删除合同："}, {"Button1", "恢复还原"}}, {}, {{"DBGrid1", {"DEL-004", "DEL-005"}}}}},

    {"bill",
     SettledContract,
     [](Program& p) {
         OpenBill();
         p.draw(Form11);
         // Both BitBtn3 and BitBtn7 of the bill open file dialogs.
         ExpectFileDialogInFront(p, Form11, Form11->BitBtn3);
         ExpectFileDialogInFront(p, Form11, Form11->BitBtn7);
     },
     {{{"Label6", "客户名称："}, {"BitBtn2", "打印预览"}, {"CheckBox9", "增强色"}},
      {},
      {},
      {{"DBGrid1", "租金"}, {"DBGrid2", "租金"}, {"DBGrid3", "租金"}},
      {{"DBGrid1", "租金", true}, {"DBGrid1", "其它应收", true}}}},
    {"bill_by_name",
     SettledContract,
     [](Program& p) {
         OpenBill();
         // Listed by name without the warning box, which would wait for a person here.
         const FlagDuring quiet(byNameReapply, 1, 0);
         Form11->CheckBox1->SetChecked(true);
         p.draw(Form11);
     },
     {{{"CheckBox1", "仅按名称"}}, {}, {}}},
    {"bill_by_name_subtotals",
     SettledContract,
     [](Program& p) {
         OpenBill();
         const FlagDuring quiet(byNameReapply, 1, 0);
         Form11->CheckBox1->SetChecked(true);
         Form11->CheckBox3->SetChecked(true);
         p.draw(Form11);
     },
     {{{"CheckBox3", "显示小计"}}, {}, {}}},
    {"bill_help",
     SettledContract,
     [](Program& p) {
         OpenBill();
         UserInput::Click(Form11->BitBtn4);
         p.draw(Form11);
         UserInput::Click(Form11->Button3);
         // 打   印 to "打印到文件(PDF)": the cumulative bill, and with 打印件数 the landscape one; their
         // texts come back from the files, the contract number and the amount with its separators included.
         ChoosePdf(p.backend, p.folder + "/bill.pdf");
         UserInput::Click(Form11->BitBtn5);
         Form11->CheckBox6->SetChecked(true);
         ChoosePdf(p.backend, p.folder + "/bill_landscape.pdf");
         UserInput::Click(Form11->BitBtn5);
         Form11->CheckBox6->SetChecked(false);
         // The amount shown must have a thousands separator, which the PDF text check below then
         // looks for.
         ASSERT_NE(Form11->Edit4->Text().find(','), std::string::npos) << Form11->Edit4->Text();
         for (const char* file : {"bill.pdf", "bill_landscape.pdf"})
             ExpectPdfTexts(p, file, {"HT2026001", Form11->Edit4->Text(), "在租数量"});
         // The first page of the cumulative bill, and of the same rows in the straight listing's layout
         // with its two-line titles, as the Qt renderer draws them.
         for (BillReportParts* bill : {&Form17->QuickRep4, &Form50->QuickRep4}) {
             if (bill == &Form50->QuickRep4) {
                 // The straight listing reads the statement through Query1, so the SQL is switched
                 // before its report is filled.
                 Form11->Query1->SetSQL(kStraightListingStatementSql);
                 Form11->Query1->Open();
             }
             // Each report's labels are filled by hand from the bill's own boxes before its page
             // is drawn.
             bill->labels.period->Caption = "2024-03-01 － 2024-04-30";
             bill->labels.customer->Caption = Form11->Edit5->Text();
             bill->labels.receivable->Caption = Form11->Edit4->Text() + Form11->Label8->Caption();
             bill->labels.otherReceivables->Caption = Form11->Label5->Caption();
             bill->labels.arrears->Caption = Form11->Label10->Caption();
             if (bill == &Form50->QuickRep4) {
                 ChoosePdf(p.backend, p.folder + "/bill_straight.pdf");
                 bill->report->Print();
                 ExpectPdfTexts(p, "bill_straight.pdf", {"HT2026001", "出库", "退库", "在用", "截至日期"});
             }
             const std::string name =
                 bill == &Form50->QuickRep4 ? "print_bill_straight" : "print_bill_cumulative";
             // Over 300 dark pixels in the page's top area show that header and first lines are
             // drawn.
             EXPECT_GT(DarkPixels(PagePicture(bill->report, name), QRect(30, 40, 700, 200)), 300) << name;
         }
     },
     {{{"Button3", "关闭"}}, {}, {}}},
    {"rent_summary",
     SettledContract,
     DrawRentSummary,
     {{{"RadioButton1", "按编号规格汇总"}, {"RadioButton2", "按名称汇总"}},
      {},
      {},
      {{"DBGrid1", "租金"}, {"DBGrid2", "租金"}},
      {{"DBGrid1", "租金"}, {"DBGrid2", "租金"}}}},
    {"rent_summary_long_code",
     SettledLongCode,
     DrawRentSummary,
     {{}, {}, {}, {{"DBGrid1", "租金"}}, {}, {{"DBGrid1", "JSGG-48X3.5-6000-001"}}}},
    {"payments_totals",
     SettledContract,
     [](Program& p) {
         OpenBill();
         UserInput::Click(Form11->BitBtn1);
         // SpeedButton13 of the main window opens the payments window.
         UserInput::Click(Form2->SpeedButton13);
         UserInput::Click(Form36->BitBtn3);
         p.draw(Form36);
         Form36->Close();
     },
     {{{"Label1", "合同号："}, {"BitBtn3", "汇总"}}, {}, {}}},
    {"payments_help",
     SettledContract,
     [](Program& p) {
         OpenBill();
         UserInput::Click(Form11->BitBtn1);
         UserInput::Click(Form2->SpeedButton13);
         UserInput::Click(Form36->BitBtn2);
         p.draw(Form36);
         Form36->Close();
     },
     {{{"Button1", "关闭"}}, {}, {}}},

    {"price_list_window",
     Catalogue,
     [](Program& p) { Showing(Form41, p); },
     {{{"Label1", "请选择器材设置格式："}, {"SpeedButton1", "添加"}, {"SpeedButton6", "更改"}}, {}, {}}},
    {"price_list_window_help",
     Catalogue,
     [](Program& p) {
         Form41->Show();
         Form41->SpeedButton4Click(Form41);
         p.draw(Form41);
     },
     {{{"Button3", "关闭"}}, {}, {}}},
    {"catalogue_window",
     Catalogue,
     [](Program& p) {
         Form41->Show();
         Form41->BitBtn4Click(Form41);
         p.draw(Form3);
     },
     {{}, {}, {{"DBGrid1", {"钢管", "直角扣件", "钢模板"}}}}},
    {"catalogue_window_help",
     Catalogue,
     [](Program& p) {
         Form41->Show();
         Form41->BitBtn4Click(Form41);
         Form3->SpeedButton4Click(Form3);
         p.draw(Form3);
     },
     {{{"Button1", "关闭"}}, {}, {}}},

    {"rent_out_completed_line",
     Movements,
     [](Program& p) {
         bool completed = false;
         // The checks read state inside the modal window, before InRentOutWindow closes it, and
         // keep the result for after.
         InRentOutWindow([&] {
             LineTables->RentOutLines().Append();
             UserInput::Focus(Form18->DBGrid2);
             DBGridInput::TypeText(Form18->DBGrid2, "gg6");
             DBGridInput::PressKey(Form18->DBGrid2, VK_TAB);
             DBGridInput::TypeText(Form18->DBGrid2, "12");
             DBGridInput::PressKey(Form18->DBGrid2, VK_TAB);
             // Typing the code and 12 must complete the line, with M17 at 72 once the second Tab
             // leaves the cell.
             completed = LineTables->RentOutLines().FieldByName("M17")->AsFloat() == 72;
             p.draw(Form18);
             ExpectFileDialogInFront(p, Form18, Form18->BitBtn3);
         });
         EXPECT_TRUE(completed);
         // The code typed in lower case must have filled the name from the catalogue.
         EXPECT_EQ(LineTables->RentOutLines().FieldByName("M2")->AsString(), "钢管");
     },
     {{{"Label4", "客户名称："}, {"Label5", "单 据 号："}},
      {},
      {{"DBGrid2", {"钢管"}}},
      {{"DBGrid2", "费用单价"}}}},
    {"rent_out_document_list",
     MovementDocuments,
     [](Program& p) {
         InRentOutWindow([&] {
             // The list as 汇总显示 shows it, in place of the line grid.
             Form18->RadioGroup1->SetItemIndex(0);
             // The line grid is hidden only for the picture and shown again, with the radio group
             // set back.
             Form18->DBGrid2->Hide();
             p.draw(Form18);
             Form18->DBGrid2->Show();
             Form18->RadioGroup1->SetItemIndex(1);
         });
     },
     {{{"Label2", "起始日期："}, {"Label3", "截至日期："}}, {}, {}}},
    {"rent_out_long_size",
     LongTexts,
     [](Program& p) { InRentOutWindow([&] { p.draw(Form18); }); },
     {{}, {}, {{"DBGrid2", {"钢管"}}}, {}, {}, {{"DBGrid2", "Φ48*3.5*6m 国标加厚镀锌"}}}},
    {"rent_out_help_panel",
     Movements,
     [](Program& p) {
         InRentOutWindow([&] {
             UserInput::Click(Form18->SpeedButton4);
             p.draw(Form18);
             // Closes the help panel before the window itself closes.
             UserInput::Click(Form18->Button3);
         });
     },
     {{{"Button3", "关闭"}}, {}, {}}},
    {"rent_out_subtotal_view",
     MovementSubtotals,
     [](Program& p) {
         InRentOutWindow([&] {
             UserInput::Click(Form18->CheckBox1);
             // The count taken once the subtotals are shown.
             EXPECT_EQ(Form18->Table1->RecordCount(), 5);
             p.draw(Form18);
         });
     },
     {{{"CheckBox1", "显示小计"}}, {}, {}}},
    {"rent_out_line_grid",
     Movements,
     [](Program& p) {
         // Shown without the modal loop, so the line grid is drawn straight away.
         ChooseMovementContract();
         Showing(Form18, p);
     },
     {{{"SpeedButton13", "选择合同"}}, {}, {}}},
    {"return_situation",
     Movements,
     [](Program& p) {
         ChooseMovementContract();
         // The please-wait popup runs the loop before the window shows: wait for the window.
         QTimer poll;
         // Draws on the first tick that finds the window visible; stopping the timer first keeps a
         // later tick from drawing a second time.
         QObject::connect(&poll, &QTimer::timeout, [&] {
             if (!Form13->Visible()) return;
             poll.stop();
             p.draw(Form13);
             Form13->Close();
         });
         poll.start(20);
         // The click returns only after the callback has closed the window.
         UserInput::Click(Form2->SpeedButton1);
     },
     {{{"Label4", "客户名称："}, {"CheckBox1", "仅显示未退或多退"}}, {}, {}}},
    {"payments",
     Movements,
     [](Program& p) {
         ChooseMovementContract();
         UserInput::Click(Form2->SpeedButton13);
         // The payments window needs no further clicks; the money entries check six boxes and the
         // grid's 实收金额 column.
         p.draw(Form36);
         Form36->Close();
     },
     {{{"Label2", "付款方名称："}, {"SpeedButton1", "添加"}},
      {},
      {},
      {},
      {{"Edit1"}, {"Edit2"}, {"Edit3"}, {"Edit4"}, {"Edit5"}, {"Edit8"}, {"DBGrid1", "实收金额"}}}},
    {"return_document",
     Movements,
     [](Program& p) {
         OpenReturnDocument();
         p.draw(Form19);
     },
     {{{"Label4", "客户名称："}}, {}, {}, {{"DBGrid1", "费用单价"}}}},
    {"fee_dialog_return",
     Movements,
     [](Program& p) {
         OpenReturnDocument();
         // The handler opens the fee dialog, which must be visible.
         Form19->SpeedButton10Click(Form19);
         ASSERT_TRUE(Form37->Visible());
         p.draw(Form37);
         Form37->Close();
     },
     {{{"CheckBox1", "另起一行"}, {"BitBtn4", "确定"}}, {}, {}}},
    {"fee_dialog_return_help",
     Movements,
     [](Program& p) {
         OpenReturnDocument();
         Form19->SpeedButton10Click(Form19);
         // BitBtn1's handler shows the dialog's help panel.
         Form37->BitBtn1Click(Form37);
         p.draw(Form37);
         Form37->Close();
     },
     {{{"Button3", "关闭"}}, {}, {}}},

    {"help_window",
     HelpPages,
     [](Program& p) {
         ShowHelp();
         p.draw(Form9);
         auto* browser = qobject_cast<QTextBrowser*>(p.backend.WidgetOf(Form9->CppWebBrowser1));
         ASSERT_NE(browser, nullptr);
         // The browser must hold the table of contents page from the copied help.
         EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("目录")));
         EXPECT_GT(browser->height(), 450) << "the browser fills the window below the buttons";
         EXPECT_EQ(p.processes.programs.size(), 1u) << "the videos are missing here";
     },
     {{{"Button6", "演示教程1"}, {"Button3", "关于"}, {"Button1", "关闭"}}, {}, {}}},
    {"about_box",
     HelpPages,
     [](Program& p) {
         Showing(Form8, p);
         auto* link = qobject_cast<QLabel*>(p.backend.WidgetOf(Form8->Label3));
         ASSERT_NE(link, nullptr);
         EXPECT_TRUE(link->font().underline());
     },
     {{{"Button1", "确定"}}, {"Image1"}, {}}},
    {"video_window",
     HelpPages,
     [](Program& p) {
         Form45->Show();
         p.draw(Form45);
         int shownButtons = 0;
         for (QToolButton* button : p.backend.WidgetOf(Form45->MediaPlayer1)->findChildren<QToolButton*>())
             shownButtons += button->isVisibleTo(p.backend.WidgetOf(Form45)) && button->isEnabled();
         EXPECT_EQ(shownButtons, 2) << "Play and Pause only";
     },
     {{{"Button1", "关闭"}}, {}, {}}},

    {"holiday_window",
     RentOutLines,
     [](Program& p) {
         OpenHoliday();
         EXPECT_EQ(Form14->Table1->RecordCount(), 3);
         p.draw(Form14);
         ExpectFileDialogInFront(p, Form14, Form14->BitBtn3);
         // Its note to the print-to-file output, the first page drawn as a picture.
         Form16->Edit1->SetText("华达租赁");
         Form16->Edit2->SetText("0571-88886666");
         ChoosePdf(p.backend, p.folder + "/note.pdf");
         Form14->BitBtn2->Click();
         // More than 10000 bytes, so the file is a printed page and not an empty document.
         EXPECT_GT(QFile(QString::fromStdString(p.folder + "/note.pdf")).size(), 10000);
         ExpectPdfTexts(p, "note.pdf", {"HT001", "宏达建筑工程有限公司", "φ48", "1200", "3500"});
         QImage page = PagePicture(Form49->QuickRep1, "print_holiday_note");
         EXPECT_GT(DarkPixels(page, QRect(250, 40, 300, 30)), 100) << "the title";
         EXPECT_GT(DarkPixels(page, QRect(30, 138, 700, 75)), 300) << "the header and two lines";
         // The rectangle starts at 3 × 25 + 138 + 12 = 225.
         EXPECT_GT(DarkPixels(page, QRect(30, 3 * 25 + 138 + 12, 60, 20)), 20) << "出租方：";
     },
     {{{"Label4", "客户名称："}, {"Label6", "起始日期："}, {"SpeedButton1", "添加"}}, {}, {}}},
    {"holiday_window_help",
     RentOutLines,
     [](Program& p) {
         OpenHoliday();
         Form14->SpeedButton4Click(Form14);
         p.draw(Form14);
     },
     {{{"Button2", "关闭"}}, {}, {}}},
    {"initial_stock",
     StockItems,
     [](Program& p) {
         Form2->Show();
         // The same filter the catalogue needs before the initial stock window lists items; all
         // three rows of StockItems pass it.
         LineTables->Catalogue().SetFilter("m2<>'*' and m13='0' and (mz is null or mz=0)");
         Showing(Form46, p);
     },
     {{{"SpeedButton1", "添加"}, {"SpeedButton4", "帮助"}},
      {},
      {{"DBGrid1", {"钢管", "直角扣件", "钢模板"}}}}},
    {"initial_stock_help",
     StockItems,
     [](Program& p) {
         Form2->Show();
         Form46->Show();
         Form46->SpeedButton4Click(Form46);
         p.draw(Form46);
     },
     {{{"Button1", "关闭"}}, {}, {}}},
    {"contract_register",
     RegisterContracts,
     [](Program& p) {
         Form2->Edit1->SetText("HT-002");
         Form2->PanelC();
         // Opens the contract register with HT-002 chosen.
         Form2->SpeedButton9Click(Form2);
         p.draw(Form23);
     },
     {{{"RadioButton1", "租出合同"}, {"Label1", "合 同 号："}, {"BitBtn1", "搜索"}}, {}, {}}},
    {"termination_window",
     RegisterContracts,
     [](Program& p) {
         Form2->SpeedButton9Click(Form2);
         // Button6 of the register opens the termination window.
         Form23->Button6Click(Form23);
         p.draw(Form31);
     },
     {{{"Label1", "已终结合同："}, {"Label2", "未终结合同："}, {"SpeedButton3", "帮助"}}, {}, {}}},
    {"termination_window_help",
     RegisterContracts,
     [](Program& p) {
         Form2->SpeedButton9Click(Form2);
         Form23->Button6Click(Form23);
         Form31->SpeedButton3Click(Form31);
         p.draw(Form31);
     },
     {{{"Button2", "关闭"}}, {}, {}}},
    {"return_situation_window",
     ReturnLines,
     [](Program& p) {
         OpenReturnSituation();
         EXPECT_EQ(Form13->Table3->RecordCount(), 5);
         p.draw(Form13);
         // BitBtn10 of this window opens a file dialog.
         ExpectFileDialogInFront(p, Form13, Form13->BitBtn10);
     },
     {{{"Label5", "合 同 号："}, {"Label1", "丢失/折算："}, {"BitBtn7", "重新统计"}}, {}, {}}},
    {"return_situation_help",
     ReturnLines,
     [](Program& p) {
         OpenReturnSituation();
         UserInput::Click(Form13->BitBtn6);
         p.draw(Form13);
     },
     {{{"Button3", "关闭"}}, {}, {}}},
    {"loss_dialog",
     ReturnLines,
     [](Program& p) {
         OpenReturnSituation();
         // The first return line is current, and the dialog's fields are filled before it shows.
         Form13->Table3->First();
         Form35->Edit2->SetText("48");
         Form35->Edit4->SetText("288");
         Form35->lineDate->SetDate(EncodeDate(2024, 4, 30));
         Showing(Form35, p);
         // BitBtn3 opens the loss dialog above the return situation.
         ExpectInFrontOfReturnSituation(p, Form35, Form13->BitBtn3);
     },
     {{{"BitBtn4", "确定"}}, {}, {}}},
    {"conversion_dialog",
     OverReturnedLines,
     [](Program& p) {
         OpenReturnSituation();
         // The over-returned K1 line must be current before the conversion dialog shows.
         ASSERT_TRUE(Form13->Table3->Locate("M1", {Variant("K1")}));
         Showing(Form43, p);
         ExpectInFrontOfReturnSituation(p, Form43, Form13->BitBtn8);
     },
     {{{"BitBtn4", "确定"}, {"Label1", "折算件数："}}, {}, {}}},
    {"sales_document",
     SalesDocument,
     [](Program& p) {
         OpenSalesDocument();
         p.draw(Form5);
         // BitBtn5 opens a file dialog.
         ExpectFileDialogInFront(p, Form5, Form5->BitBtn5);
         // Its note to the print-to-file output, the first page drawn as a picture.
         Form16->Edit1->SetText("华达租赁");
         ChoosePdf(p.backend, p.folder + "/note.pdf");
         // Prints the sales note to the chosen PDF.
         Form5->BitBtn2Click(Form5);
         EXPECT_GT(QFile(QString::fromStdString(p.folder + "/note.pdf")).size(), 10000);
         ExpectPdfTexts(p, "note.pdf", {"华达租赁销售单", "S000001", "1200"});
         Form4->pageCount = 0; // as the print buttons set it
         EXPECT_GT(DarkPixels(PagePicture(Form4->QuickRep1, "print_sales_note"), QRect(30, 40, 700, 200)),
                   300);
     },
     {{{"Label1", "单 据 号："}, {"Label3", "客户名称："}},
      {},
      {{"DBGrid1", {"钢管", "扣件"}}},
      {{"DBGrid1", "单价"}},
      {{"DBGrid1", "金额"}}}},
    {"sales_document_large_amount",
     LargeSale,
     [](Program& p) {
         OpenSalesDocument();
         p.draw(Form5);
         // The grid must already be narrow enough for the large amount's cell to be cut at the
         // right edge.
         ExpectCutAtTheEdges(p.backend, Form5, "DBGrid1", "199605789.75", "2024-03-06");
     },
     {{},
      {},
      {{"DBGrid1", {"钢管", "扣件", "钢板"}}},
      {},
      {{"DBGrid1", "金额"}},
      {},
      {{"DBGrid1", "金额"}, {"DBGrid1", "备注"}}}},
    {"sales_help",
     SalesDocument,
     [](Program& p) {
         Form2->Show();
         Form5->Show();
         // The help panel of the sales window.
         Form5->SpeedButton4Click(Form5);
         p.draw(Form5);
     },
     {{{"Button4", "关闭"}}, {}, {}}},
    {"settlement_sheet",
     SheetLines,
     [](Program& p) {
         // The unit name set here appears in the sheet's title in the PDF.
         Form16->Edit1->SetText("华达");
         Form2->Edit1->SetText("C1");
         Form2->PanelC();
         UserInput::Click(Form2->SpeedButton6);
         UserInput::Click(Form1->RadioButton1);
         // The settlement window is opened for C1 with RadioButton1 chosen, then filled by
         // Button1.
         UserInput::Click(Form1->Button1);
         p.draw(Form1);
         // 打印 to the print-to-file output, then its first page as the Qt renderer draws it.
         ChoosePdf(p.backend, p.folder + "/sheet.pdf");
         UserInput::Click(Form1->Button5);
         ExpectPdfTexts(p, "sheet.pdf", {"华达租赁结算单", "C1", "6米", "108"});
         // The first page drawn at 688×971.
         const QImage page = PagePicture(Form7->QuickRep1, "print_settlement_sheet", QSize(688, 971));
         EXPECT_GT(DarkPixels(page, QRect(30, 40, 600, 200)), 300);
     },
     {{{"Label4", "客户名称："}, {"Label5", "合 同 号："}, {"SpeedButton13", "选择合同"}},
      {},
      {},
      {{"DBGrid3", "日租金"}},
      {{"DBGrid3", "金额"}, {"DBGrid3", "赔付额"}}}},
    {"statistics_workbench",
     StatisticsContracts,
     [](Program& p) {
         OpenStatistics();
         p.draw(Form27);
         // BitBtn7 opens a file dialog.
         ExpectFileDialogInFront(p, Form27, Form27->BitBtn7);
     },
     {{{"Button2", "筛选"}, {"BitBtn2", "帮  助"}},
      {},
      {},
      {},
      {{"DBGrid1", "应收总额", true}, {"DBGrid1", "实收租金", true}}}},
    {"statistics_help",
     StatisticsContracts,
     [](Program& p) {
         OpenStatistics();
         // BitBtn2's handler opens the statistics help window.
         Form27->BitBtn2Click(Form27);
         p.draw(Form32);
     },
     {{{"Button6", "关闭"}}, {}, {}}},
    {"rent_breakdown",
     StatisticsContracts,
     [](Program& p) {
         OpenStatistics();
         // Button4 opens the rent breakdown window.
         Form27->Button4Click(Form27);
         p.draw(Form26);
     },
     {{{"RadioButton2", "纵向排列"}, {"Label1", "单位：元"}},
      {},
      {},
      {{"DBGrid1", "实收租金"}, {"DBGrid2", "实收"}, {"DBGrid3", "实收"}},
      {{"DBGrid1", "应收租金"},
       {"DBGrid1", "实收租金"},
       {"DBGrid1", "扣件实收"},
       {"DBGrid3", "应收"},
       {"DBGrid3", "实收"},
       {"DBGrid2", "应收"},
       {"DBGrid2", "实收"}}}},
    {"unreturned_quantities",
     StatisticsContracts,
     [](Program& p) {
         OpenStatistics();
         Form27->Button5Click(Form27);
         // RadioButton1 (横向排列) is chosen before drawing.
         Form28->RadioButton1->SetChecked(true);
         p.draw(Form28);
     },
     {{{"RadioButton1", "横向排列"}, {"RadioButton3", "汇总统计"}}, {}, {}}},
    {"stock_window",
     StockRegisters,
     [](Program& p) {
         Form2->Show();
         Form44->Show();
         // BitBtn1 of the stock window runs its summary; 4 records are expected from the fixture.
         Form44->BitBtn1Click(Form44);
         EXPECT_EQ(Form44->Table1->RecordCount(), 4);
         p.draw(Form44);
         // BitBtn6 opens a file dialog.
         ExpectFileDialogInFront(p, Form44, Form44->BitBtn6);
     },
     {{{"BitBtn2", "初始库存"}, {"BitBtn1", "汇总统计"}}, {}, {}}},
    {"purchases",
     StockRegisters,
     [](Program& p) {
         Form2->Show();
         Form44->Show();
         Form44->BitBtn4Click(Form44);
         // The total in Edit2 shows the fixture's 1200000 with separators.
         EXPECT_EQ(Form47->Edit2->Text(), "1,200,000.00");
         p.draw(Form47);
         Form47->Close();
     },
     {{{"Label1", "合计："}, {"SpeedButton1", "添加"}},
      {},
      {{"DBGrid1", {"钢管"}}},
      {{"DBGrid1", "金额"}},
      {{"Edit2"}, {"DBGrid1", "金额"}},
      {},
      {{"DBGrid1", "备注"}}}},
    {"stock_take",
     StockRegisters,
     [](Program& p) {
         Form2->Show();
         Form44->Show();
         // BitBtn5 opens the stock-take window.
         Form44->BitBtn5Click(Form44);
         p.draw(Form48);
         Form48->Close();
     },
     {{{"SpeedButton2", "删除"}}, {}, {{"DBGrid1", {"扣件"}}}, {{"DBGrid1", "盘点类型"}}, {}, {}, {{"DBGrid1", "备注"}}}},
    {"permission_window",
     NoRows,
     [](Program& p) { Showing(Form53, p); },
     {{{"SpeedButton10", "密码修改"}, {"SpeedButton4", "帮助"}}, {}, {}}},
    {"permission_window_password",
     NoRows,
     [](Program& p) {
         Form53->Show();
         // The password change panel is shown before drawing.
         Form53->SpeedButton10Click(Form53);
         p.draw(Form53);
     },
     {{{"Label1", "原密码："}, {"Label4", "确认新密码："}, {"Button2", "取消"}}, {}, {}}},
    {"permission_window_help",
     NoRows,
     [](Program& p) {
         Form53->Show();
         // The help panel is shown before drawing.
         Form53->SpeedButton4Click(Form53);
         p.draw(Form53);
     },
     {{{"Button3", "关闭"}}, {}, {}}},
    {"password_recovery_window",
     NoRows,
     [](Program& p) { Showing(Form55, p); },
     {{{"Label2", "电子邮箱："}, {"Button2", "获取密码"}}, {"Image1"}, {}}},
};

// The gtest fixture; the rows of kWindows come in as its parameters.
class WindowPictures : public ::testing::TestWithParam<WindowPicture> {};

// Each case: tables are written into a fresh folder, the program's windows are created, the row
// opens its window and draws it exactly once, and the shot is saved and checked against the row's
// expectations.
TEST_P(WindowPictures, ShowWhatTheWindowHolds) {
    const WindowPicture& row = GetParam();
    ScreensApp qt;
    ScreensFolder folder;
    // Writes the tables before the splash and windows are created, so they open the rows written
    // here.
    row.write(folder.Path());
    {
        // The program lives in this block and is gone before the program folder is reset below.
        Program program;
        program.folder = folder.Path();
        SetProcessService(&program.processes);
        int drawn = 0;
        // Counting the draws lets the row fail when its open never reached draw or drew more than
        // once.
        program.draw = [&](TForm* window) {
            ++drawn;
            // The shot is taken and saved under the row's picture name, then checked.
            const QImage shot = Shot(program.backend, window, row.picture);
            CheckShows(program.backend, window, shot, row.shows);
        };
        TApplication application;
        application.Title = kApplicationTitle;
        CreateSplash();
        CreateWindows();
        row.open(program);
        // Each row's `open` must call draw exactly once.
        EXPECT_EQ(drawn, 1);
        // The process service is reset before `program.processes` goes out of scope with the
        // block.
        SetProcessService(nullptr);
    }
    // Resets the program folder that some fixtures set, so the next case starts without it.
    SetProgramFolder("");
}

// Makes one case of each row, named by its picture.
INSTANTIATE_TEST_SUITE_P(Each, WindowPictures, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return Name(info.param); });

} // namespace
