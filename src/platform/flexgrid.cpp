/*
 * Keeps a grid's texts in one row-major list of strings, with sparse extra values per cell in a
 * hash keyed by row, column and role, and shows them through a table view that speaks in rows and
 * columns. Every call that adds, drops or reorders rows moves the extra values with their rows, so
 * a value stays with the row it was set on. The view sizes rows from the font, keeps sibling head
 * buttons over their columns as widths and scrolling change, and can let one column shrink so
 * earlier columns stay whole. Model signals (row inserts, removals, resets) and header resizes
 * drive those layout steps.
 */
#include "platform/flexgrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/units.h"

namespace plat {

namespace {
// Static, because text() hands out a reference that must outlive the call when the cell asked for
// does not exist.
const QString kEmpty;
}

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A flat table: only the invisible root has rows or columns.
int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = index.row(), c = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return text(r, c);
    case Qt::TextAlignmentRole:
      // Fixed rows keep the default alignment; body cells of a column with a set alignment are
      // also centred vertically, so AlignRight comes back as AlignRight | AlignVCenter.
      if (r >= fixed_ && align_.contains(c)) return QVariant::fromValue(align_.value(c) | Qt::AlignVCenter);
      return {};
    case Qt::BackgroundRole:
      // Fixed rows are painted as headings whatever background value a cell of theirs holds.
      if (r < fixed_) return fixedBrush_;
      return cellData(r, c, role);
    default:
      return cellData(r, c, role);
  }
}

bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  // Text roles go to the string list, every other role to the extras hash.
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    setText(index.row(), index.column(), value.toString());
  else
    setCellData(index.row(), index.column(), role, value);
  return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed rows cannot be selected, so row selection never lands on a heading.
  return index.row() < fixed_ ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

const QString& FlexGridModel::text(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return kEmpty;
  return cells_[at(row, col)];
}

void FlexGridModel::setText(int row, int col, const QString& t) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  QString& cell = cells_[at(row, col)];
  // An unchanged text emits nothing, so repeated writes of the same value cause no repaint.
  if (cell == t) return;
  cell = t;
  const QModelIndex i = index(row, col);
  emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

QVariant FlexGridModel::cellData(int row, int col, int role) const {
  // Skips building and hashing a key in the common case of a grid with no extra values.
  if (extras_.isEmpty()) return {};
  return extras_.value(key(row, col, role));
}

void FlexGridModel::setCellData(int row, int col, int role, const QVariant& v) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  extras_.insert(key(row, col, role), v);
  const QModelIndex i = index(row, col);
  emit dataChanged(i, i, {role});
}

// Keys that sit below dropFrom stay put, keys at or after fromRow move by `by`, and those in
// between are dropped. Removing row 3 calls this with 4 and -1: dropFrom is 3, so row 2 stays, row
// 3 goes and row 5 becomes 4. When by is positive dropFrom equals fromRow and nothing is dropped.
void FlexGridModel::shiftExtras(int fromRow, int by) {
  if (extras_.isEmpty()) return;
  // Rows from fromRow on move by `by`; when by < 0 the rows it closes over go with their values.
  const int dropFrom = by < 0 ? fromRow + by : fromRow;
  QHash<quint64, QVariant> moved;
  moved.reserve(extras_.size());
  for (auto it = extras_.cbegin(); it != extras_.cend(); ++it) {
    // The row comes back from the high 32 bits; the low half keeps column and role unchanged.
    const int r = static_cast<int>(it.key() >> 32);
    const quint64 low = it.key() & 0xffffffffu;
    if (r < dropFrom)
      moved.insert(it.key(), it.value());
    else if (r >= fromRow)
      moved.insert((static_cast<quint64>(static_cast<quint32>(r + by)) << 32) | low, it.value());
  }
  extras_ = std::move(moved);
}

void FlexGridModel::setRowCount(int n) {
  n = std::max(n, 0);
  if (n == rows_) return;
  // Row-major order puts new rows at the end of the list, so resizing appends empty texts without
  // moving any existing cell.
  if (n > rows_) {
    beginInsertRows({}, rows_, n - 1);
    cells_.resize(static_cast<qsizetype>(n) * cols_);
    rows_ = n;
    endInsertRows();
  } else {
    beginRemoveRows({}, n, rows_ - 1);
    // With rows_ as fromRow nothing lies beyond it, so this only drops the values of the removed
    // rows: going from 10 rows to 6 drops rows 6 to 9.
    shiftExtras(rows_, n - rows_);
    rows_ = n;
    cells_.resize(static_cast<qsizetype>(n) * cols_);
    // Gives back the memory of the removed rows instead of keeping it as spare capacity.
    cells_.squeeze();
    endRemoveRows();
  }
}

void FlexGridModel::setColumnCount(int n) {
  n = std::max(n, 0);
  if (n == cols_) return;
  // A new row width moves every cell to a new index, so the whole list is rebuilt and views are
  // reset rather than told of columns one by one.
  beginResetModel();
  QList<QString> cells(static_cast<qsizetype>(rows_) * n);
  const int keep = std::min(n, cols_);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < keep; ++c) cells[static_cast<qsizetype>(r) * n + c] = std::move(cells_[at(r, c)]);
  cells_ = std::move(cells);
  cols_ = n;
  endResetModel();
}

void FlexGridModel::setColumnData(int firstRow, int col, int role, const QVector<QVariant>& values) {
  if (col < 0 || col >= cols_ || firstRow < 0) return;
  // Values past the last row are ignored: with 10 rows, firstRow 8 and 5 values, last is 9 and
  // only two values are used. An empty list makes last fall below firstRow and nothing happens.
  const int last = std::min(rows_, firstRow + static_cast<int>(values.size())) - 1;
  if (last < firstRow) return;
  for (int r = firstRow; r <= last; ++r)
    if (const QVariant& v = values[r - firstRow]; v.isValid()) extras_.insert(key(r, col, role), v);
  emit dataChanged(index(firstRow, col), index(last, col), {role});
}

template <typename Rows>
void FlexGridModel::insertRows(int at, Rows&& rows) {
  if (rows.isEmpty()) return;
  // An index below 0 inserts at the top and one past the end appends.
  at = std::clamp(at, 0, rows_);
  const int n = static_cast<int>(rows.size());
  beginInsertRows({}, at, at + n - 1);
  const auto put = [&](QString* out) {
    for (int i = 0; i < n; ++i, out += cols_) {
      auto& src = rows[i];
      // Cells past the grid's width are ignored and a short row leaves its remaining cells empty.
      const int m = std::min(cols_, static_cast<int>(src.size()));
      for (int c = 0; c < m; ++c) {
        // A read-only source is copied; a writable one has its texts moved out, which leaves those
        // source strings empty.
        if constexpr (std::is_const_v<std::remove_reference_t<decltype(src)>>)
          out[c] = src[c];
        else
          out[c] = std::move(src[c]);
      }
    }
  };
  // `this->` is needed because the parameter named `at` hides the index helper.
  const qsizetype pos = this->at(at, 0);
  // The new cells are made empty where they go (a list of texts grows without copying them), then
  // filled; only rows after them move.
  cells_.insert(pos, static_cast<qsizetype>(n) * cols_, QString());
  put(cells_.data() + pos);
  // Appending moves no existing row, so the extras need no pass.
  if (at < rows_) shiftExtras(at, n);
  rows_ += n;
  endInsertRows();
}

void FlexGridModel::insertRowsAt(int at, const QVector<QStringList>& rows) { insertRows(at, rows); }
void FlexGridModel::insertRowsAt(int at, QVector<QStringList>&& rows) {
  // Rows the caller still shares are copied on the first write; rows held only here give up their texts.
  insertRows(at, rows);
}

void FlexGridModel::removeRowAt(int row) {
  if (row < 0 || row >= rows_) return;
  beginRemoveRows({}, row, row);
  // A row is cols_ consecutive strings starting at its first cell.
  cells_.remove(at(row, 0), cols_);
  // Rows after the removed one move up, and the removed row's values are dropped.
  shiftExtras(row + 1, -1);
  --rows_;
  endRemoveRows();
}

// The rows come by value, so their texts can be moved in; the column count stays as it was and
// every extra value is cleared.
void FlexGridModel::setAllRows(QVector<QStringList> rows) {
  beginResetModel();
  extras_.clear();
  rows_ = static_cast<int>(rows.size());
  cells_ = QList<QString>(static_cast<qsizetype>(rows_) * cols_);
  for (int r = 0; r < rows_; ++r) {
    QStringList& src = rows[r];
    const int m = std::min(cols_, static_cast<int>(src.size()));
    for (int c = 0; c < m; ++c) cells_[at(r, c)] = std::move(src[c]);
  }
  endResetModel();
}

void FlexGridModel::setAllCells(QList<QString> cells) {
  beginResetModel();
  extras_.clear();
  // Rounds up: 7 cells in 3 columns make 3 rows, and the resize pads the last row with two empty
  // texts. With no columns there are no rows and the list is emptied.
  rows_ = cols_ > 0 ? static_cast<int>((cells.size() + cols_ - 1) / cols_) : 0;
  cells.resize(static_cast<qsizetype>(rows_) * cols_);
  cells_ = std::move(cells);
  endResetModel();
}

void FlexGridModel::clearTexts() {
  // Only texts are cleared; extra values, shape and fixed rows stay.
  for (QString& s : cells_) s.clear();
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

void FlexGridModel::reorderRows(const std::vector<int>& order) {
  const int n = static_cast<int>(order.size());
  // An empty order, or one longer than the grid, is ignored.
  if (n == 0 || n > rows_) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newRowOf(static_cast<std::size_t>(n));
  // Inverts the order: for {2, 0, 1}, old row 2 becomes row 0, row 0 becomes row 1 and row 1
  // becomes row 2.
  for (int i = 0; i < n; ++i) newRowOf[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
  QList<QString> moved(static_cast<qsizetype>(n) * cols_);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < cols_; ++c)
      moved[static_cast<qsizetype>(i) * cols_ + c] = std::move(cells_[at(order[i], c)]);
  // Moves the reordered block back over the first n rows; rows after them are not touched.
  std::move(moved.begin(), moved.end(), cells_.begin());
  if (!extras_.isEmpty()) {
    QHash<quint64, QVariant> re;
    re.reserve(extras_.size());
    for (auto it = extras_.cbegin(); it != extras_.cend(); ++it) {
      const int r = static_cast<int>(it.key() >> 32);
      // Rows outside the reordered block keep their keys.
      const int to = r < n ? newRowOf[static_cast<std::size_t>(r)] : r;
      re.insert((static_cast<quint64>(static_cast<quint32>(to)) << 32) | (it.key() & 0xffffffffu),
                it.value());
    }
    extras_ = std::move(re);
  }
  // Persistent indexes (current cell, selection) are carried to each row's new place, so the
  // selection follows its row rather than its position.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& i : from)
    to << (i.row() < n ? index(newRowOf[static_cast<std::size_t>(i.row())], i.column()) : i);
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FlexGridModel::setFixedRows(int n) {
  fixed_ = std::max(n, 0);
  // Backgrounds, alignment and selectability depend on fixed_, so every cell is reported changed.
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

void FlexGridModel::setColumnAlignment(int col, Qt::Alignment a) {
  align_.insert(col, a);
  // The alignment is kept for a column beyond the current width too, and takes effect once the
  // column exists.
  if (rows_ > 0 && col < cols_) emit dataChanged(index(0, col), index(rows_ - 1, col));
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
  // Fixed rows take the colour the style uses for buttons.
  model_->setFixedBrush(palette().button());
  setModel(model_);
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  // Every row one height: the view never measures rows, whatever their number.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Sets the row height before any rows exist, so rows added later already have it.
  fitRowHeight();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  model_->setColumnCount(2);
  model_->setRowCount(2);

  // The scroll area lays its bars out again after every change of a bar's range (a new row is one);
  // that repaints both bars (see updateGeometries). It is needed only when a bar is to appear or go.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    // Where the scroll area's own reaction to range changes cannot be disconnected, it is left in
    // place.
    if (!QObject::disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars())))
      continue;
    connect(
        bar, &QScrollBar::rangeChanged, this,
        // The range as it stands when the queued change arrives: later changes may have followed.
        [this, bar] {
          const Qt::ScrollBarPolicy policy =
              bar->orientation() == Qt::Vertical ? verticalScrollBarPolicy() : horizontalScrollBarPolicy();
          QWidget* box = bar->parentWidget();
          if (policy != Qt::ScrollBarAsNeeded || !box ||
              box->isHidden() == (bar->maximum() > bar->minimum())) {
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &layout);
          }
        },
        Qt::QueuedConnection);
  }

  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
    // Only a width set from outside becomes the wanted width; the resize makeRoom itself makes is
    // ignored, or the column could never grow back.
    if (!makingRoom_ && col == room_.give) room_.wanted = width;
    makeRoom();
    placeHeads();
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeads(); });
  // A row more or fewer can bring or remove a vertical scroll bar, which changes the width left
  // for the columns.
  for (const auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, rowsChanged, this, [this] { makeRoom(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { makeRoom(); });

  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
  connect(this, &QAbstractItemView::activated, this,
          [this](const QModelIndex& i) { emit cellActivated(i.row(), i.column()); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            emit currentCellChanged(now.row(), now.column(), before.row(), before.column());
          });
}

void FlexGrid::updateGeometries() {
  // The table lays the scroll area out on every call (a new row is one), and that raises both bar
  // containers in turn: each raise repaints a bar that did not change. Their repaints are held
  // over the layout; a container it moved, resized, showed or hid is repainted as before.
  QWidget* bars[] = {horizontalScrollBar()->parentWidget(), verticalScrollBar()->parentWidget()};
  struct Was {
    QRect geometry;
    bool hidden = true;
    bool held = false;
  } was[2];
  for (int i = 0; i < 2; ++i) {
    if (!bars[i] || bars[i] == this) continue;
    // held is true only where updates were enabled, so a container someone else froze is not
    // thawed afterwards.
    was[i] = {bars[i]->geometry(), bars[i]->isHidden(), !bars[i]->testAttribute(Qt::WA_UpdatesDisabled)};
    if (was[i].held) bars[i]->setAttribute(Qt::WA_UpdatesDisabled, true);
  }
  QTableView::updateGeometries();
  for (int i = 0; i < 2; ++i) {
    if (!was[i].held) continue;
    bars[i]->setAttribute(Qt::WA_UpdatesDisabled, false);
    // A container the layout left in place and shown as it was is not repainted.
    if (bars[i]->geometry() != was[i].geometry || bars[i]->isHidden() != was[i].hidden) bars[i]->update();
  }
}

int FlexGrid::lineRowHeight() const {
  // A consonant with a vowel and a tone mark stacked above it reaches higher than any Latin letter,
  // and its marks may come from a fallback font taller than the grid's own.
  const QString stacked = QStringLiteral("\u0E01\u0E34\u0E4A");
  QTextLayout layout(stacked, font());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  // The tight box measures the ink itself, which may reach beyond the line's ascent or descent.
  const QRectF ink = QFontMetricsF(font()).tightBoundingRect(stacked);
  // The cell centres the line: ink beyond its ascent or descent needs as much again on both sides.
  const qreal over = std::max({0.0, -ink.top() - line.ascent(), ink.bottom() - line.descent()});
  // One pixel clear above and below, and the grid line.
  return static_cast<int>(std::ceil(line.height() + 2 * over)) + 4;
}

void FlexGrid::setLineRows() {
  lineRows_ = true;
  // Lowers the header's minimum so the line height is taken as it is.
  verticalHeader()->setMinimumSectionSize(1);
  fitRowHeight();
}

void FlexGrid::fitRowHeight() {
  if (lineRows_) {
    verticalHeader()->setDefaultSectionSize(lineRowHeight());
    return;
  }
  // Starts again from the style's height so a height raised for an earlier, larger font does not
  // stay; with a style height of 30, a line of 27 keeps 30 and a line of 34 gives 34.
  verticalHeader()->resetDefaultSectionSize();
  verticalHeader()->setDefaultSectionSize(std::max(verticalHeader()->defaultSectionSize(), lineRowHeight()));
}

void FlexGrid::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) fitRowHeight();
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  // A new width changes the room for the giving column, and the heads are placed after its resize.
  makeRoom();
  placeHeads();
}

void FlexGrid::tieHeads(const QVector<QPair<int, QWidget*>>& heads) {
  heads_.clear();
  for (const auto& [col, button] : heads)
    if (button && button->parentWidget() == parentWidget())
      heads_.push_back({col, button, button->geometry(), columnViewportPosition(col) + horizontalOffset(),
                        columnWidth(col)});
}

void FlexGrid::placeHeads() {
  const int left = x(), right = x() + width();
  for (const Head& h : std::as_const(heads_)) {
    if (!h.button) continue;
    // The head moves as far as its column has moved and widens as much as its column widened:
    // design x 100, column start 80, column now at 60 gives 80.
    const int start = h.design.x() + columnViewportPosition(h.col) - h.colStart;
    const int end = start + h.design.width() + columnWidth(h.col) - h.colWidth;
    const int from = std::max(start, left), to = std::min(end, right);
    // Only the part over the grid is seen: a head whose column is scrolled away goes with it.
    if (to > from) h.button->setGeometry(from, h.design.y(), to - from, h.design.height());
    h.button->setVisible(to > from);
  }
}

void FlexGrid::keepColumnsInView(int give, int lastCol, int minTwips) {
  // The column's present width becomes the most it will be given.
  room_ = {give, lastCol, twipsToPx(minTwips), columnWidth(give)};
  makeRoom();
}

int FlexGrid::cellsWidth() const {
  const QRect box = contentsRect();
  // The scroll bars may not have settled yet, so whether each will show is worked out from the
  // columns' widths and the rows' heights.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  int all = 0;
  for (int c = 0; c < Cols(); ++c) all += columnWidth(c);
  // Every row has the default height, so the total height needs no measuring.
  const int rowsHeight = Rows() * verticalHeader()->defaultSectionSize();
  const int height =
      box.height() - (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || all <= box.width() ? 0 : bar);
  const bool vertical = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rowsHeight > height);
  return box.width() - (vertical ? bar : 0);
}

void FlexGrid::makeRoom() {
  // Returns while its own resize is in progress, and when no column has been chosen or that column
  // no longer exists.
  if (makingRoom_ || room_.give < 0 || room_.give >= Cols()) return;
  int used = 0;
  for (int c = 0; c <= room_.lastCol && c < Cols(); ++c)
    if (c != room_.give) used += columnWidth(c);
  // The width left after the other columns, capped at the wanted width and raised to the minimum:
  // 500 wide with 350 used and 200 wanted gives 150; with only 30 left it gives the minimum.
  const int width = std::max(room_.minPx, std::min(room_.wanted, cellsWidth() - used));
  // An unchanged width resizes nothing, so no resize signal comes back.
  if (width == columnWidth(room_.give)) return;
  makingRoom_ = true;
  setColumnWidth(room_.give, width);
  makingRoom_ = false;
}

void FlexGrid::setRows(int n) { model_->setRowCount(n); }
void FlexGrid::setCols(int n) { model_->setColumnCount(n); }
void FlexGrid::setFixedRows(int n) { model_->setFixedRows(n); }

QString FlexGrid::TextMatrix(int row, int col) const { return model_->text(row, col); }
void FlexGrid::setTextMatrix(int row, int col, const QString& text) { model_->setText(row, col, text); }

void FlexGrid::AddItem(const QString& tabbed, int index) {
  const int r = index < 0 ? Rows() : index;
  // A negative index appends; the tab-split texts go in as one row.
  model_->insertRowsAt(r, {tabbed.split(QLatin1Char('\t'))});
}

void FlexGrid::RemoveItem(int row) { model_->removeRowAt(row); }
void FlexGrid::Clear() { model_->clearTexts(); }

void FlexGrid::setAllRows(QVector<QStringList> rows) { model_->setAllRows(std::move(rows)); }
void FlexGrid::appendRows(const QVector<QStringList>& rows) { model_->insertRowsAt(Rows(), rows); }
void FlexGrid::appendRows(QVector<QStringList>&& rows) { model_->insertRowsAt(Rows(), std::move(rows)); }

void FlexGrid::setColWidth(int col, int twips) { setColumnWidth(col, twipsToPx(twips)); }
void FlexGrid::setColWidthFor(int col, int twips, const QString& widest) {
  // The cell's text margins and its focus frame on both sides.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
  setColumnWidth(col, std::max(twipsToPx(twips), fontMetrics().horizontalAdvance(widest) + margins));
}
void FlexGrid::fitColWidth(int col, int twips) {
  const QFontMetrics fm = fontMetrics();
  // Of the longest texts (a figure's characters differ little in width), the widest: the width of
  // every cell of a long list need not be measured.
  QStringList longest;
  qsizetype length = 0;
  for (int r = 0; r < Rows(); ++r) {
    const QString t = TextMatrix(r, col);
    if (t.size() > length) {
      length = t.size();
      longest = {t};
    } else if (t.size() == length && length > 0 && longest.size() < 16 && !longest.contains(t)) {
      longest << t;
    }
  }
  QString widest;
  for (const QString& t : longest)
    if (fm.horizontalAdvance(t) > fm.horizontalAdvance(widest)) widest = t;
  setColWidthFor(col, twips, widest);
}
int FlexGrid::ColWidth(int col) const { return static_cast<int>(pxToTwips(columnWidth(col))); }
void FlexGrid::setColAlignment(int col, Qt::Alignment a) { model_->setColumnAlignment(col, a); }

int FlexGrid::currentRow() const { return currentIndex().row(); }
int FlexGrid::currentColumn() const { return currentIndex().column(); }

void FlexGrid::setCurrentCell(int row, int col) {
  const QModelIndex i = model_->index(row, col);
  // A row or column outside the grid leaves the current cell as it is.
  if (!i.isValid()) return;
  // The whole row is selected to match the view's row selection.
  selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// With no current cell the first column is used.
void FlexGrid::setRow(int r) { setCurrentCell(r, currentColumn() < 0 ? 0 : currentColumn()); }
// With no current cell the first row is used.
void FlexGrid::setCol(int c) { setCurrentCell(currentRow() < 0 ? 0 : currentRow(), c); }

void FlexGrid::insertRow(int row) { model_->insertRowsAt(row, {QStringList()}); }

void FlexGrid::scrollToRow(int row, ScrollHint hint) {
  const QModelIndex i = model_->index(row, 0);
  // Rows outside the grid are ignored.
  if (i.isValid()) scrollTo(i, hint);
}

QRect FlexGrid::cellRect(int row, int col) const { return visualRect(model_->index(row, col)); }

}  // namespace plat
