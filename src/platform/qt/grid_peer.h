// The data grid as a table view over the grid's data set: the rows are the data set's rows as the grid
// paints them (texts and colours through OnDrawColumnCell), the current cell is the data set's cursor and
// the grid's selected column, and the cell editor shows the core's editor text. Clicks and keys go to the
// core's grid input.
#pragma once

#include <QAbstractTableModel>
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
    int CoreColumn(int viewColumn) const;
    int ViewColumn(int coreColumn) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TDrawnCell* Cell(int row, int coreColumn) const;

    TDBGrid* grid_;
    std::vector<int> columns_; // the visible columns, in order
    int rows_ = 0;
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

    TDBGrid* grid_;
    QTableView* view_;
    GridModel* model_;
    QLineEdit* editor_;
    QComboBox* picker_;
    bool stale_ = false; // changed while hidden
};
