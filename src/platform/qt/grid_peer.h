// The data grid as a table view over the grid's data set: the rows are the data set's rows as the grid
// paints them (texts and colours through OnDrawColumnCell), the current cell is the data set's cursor and
// the grid's selected column, and the cell editor shows the core's editor text. Clicks and keys go to the
// core's grid input.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/qt/peer.h"
#include "platform/vcl/dbgrid.h"

class QComboBox;
class QLineEdit;
class QTableView;

// A cell's data of this role tells whether it holds a number field's figure.
inline constexpr int kGridFigureRole = Qt::UserRole + 1;

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(TDBGrid* grid) : grid_(grid) {}
    // The data set or the columns changed: the painted rows are thrown away. Without rows, the columns
    // alone are shown.
    void Refresh(bool withRows = true);
    // The data set told of a change: while no row but the cursor's can have changed, only the cursor's
    // row and the row it left are painted anew, so a walk over a shown grid costs the same at any size.
    // False, with nothing done, when the rows must be refreshed whole.
    bool RefreshRows();
    // Draws a row's indicator again, every row's for -1. Told the header data changed, Qt would measure
    // every section anew.
    std::function<void(int row)> IndicatorChanged;
    int CoreColumn(int viewColumn) const;
    int ViewColumn(int coreColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TDrawnCell* Cell(int row, int coreColumn) const;
    void RepaintRow(int row);

    TDBGrid* grid_;
    std::vector<int> columns_; // the visible columns, in order
    int rows_ = 0;
    // What the rows were painted from: the data set, its change count and its cursor's row.
    const TDataSet* dataSet_ = nullptr;
    long long rowsChanges_ = -1;
    int current_ = -1;
    mutable std::unordered_map<int, std::vector<TDrawnCell>> painted_;
};

class GridPeer : public ControlPeer {
public:
    GridPeer(TDBGrid* grid, QWidget* parent);
    bool Mouse(QMouseEvent* event, QWidget* receiver) override;

protected:
    void Update(std::string_view property) override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    bool OwnBackground() const override { return true; }

private:
    void Shown();
    void ShowColumns();
    void ShowCurrent();
    void ShowEditor();
    void SetRowHeight();
    void ScrollToCurrentLater();
    void RefreshAllRows();
    void ReleaseRows();

    TDBGrid* grid_;
    QTableView* view_;
    GridModel* model_;
    QLineEdit* editor_;
    QComboBox* picker_;
    bool stale_ = false; // changed while hidden
    bool scrollDue_ = false;
    bool rowsHeld_ = false; // the rows were refreshed whole in this turn of the event loop
    bool rowsDue_ = false;  // and changed as a whole again since
    int rowHeight_ = 0;   // as last set: Qt keeps it no lower than the style's least section size
};
