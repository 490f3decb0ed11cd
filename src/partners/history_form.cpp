/*
 * Shows the history of one partner (found by id, with a date range for customers only) in one
 * grid, and the lines of one product chosen by category in a second grid, each grid with printing
 * and sorting by heading. build turns a HistoryLayout into widgets and keeps a pointer to each by
 * its role; Form_Load then applies the language, sets the dates and loads the categories. Typing
 * an id and pressing Enter looks the partner up or opens a pick list. RowCount, RowsP and
 * shownProduct_ record what the last successful fill put in each grid, and the sort and print code
 * reads them.
 */
#include "partners/history_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

#include "data/db.h"
#include "data/tell_failure.h"
#include "partners/history_print.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/numtext.h"
#include "platform/units.h"
#include "reportkit/grid_sort.h"
#include "shell/admin.h"
#include "shell/lang.h"

namespace partners {

namespace {

// Maps this form's sort kind onto the report kit's key; Number is handled after the switch.
reportkit::SortKey kitKey(KeyKind k) {
  switch (k) {
    case KeyKind::Code:
      return reportkit::SortKey::Code;
    case KeyKind::Date:
      return reportkit::SortKey::Date;
    case KeyKind::Text:
      return reportkit::SortKey::Text;
    case KeyKind::Number:
      break;
  }
  // Amounts and quantities: "1,250.00" is 1250.
  return reportkit::SortKey::Number;
}

// Roles under which each pick-list entry keeps its partner's id and name, apart from the text it
// displays.
constexpr int kIdRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

// Updates stay off while filling so the grid repaints once. An empty rows clears the grid, and
// cells beyond the grid's column count are dropped.
void fillGrid(plat::FlexGrid& grid, const QVector<QStringList>& rows) {
  grid.setUpdatesEnabled(false);
  grid.setRows(0);
  grid.setRows(static_cast<int>(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size() && c < grid.Cols(); ++c) grid.setTextMatrix(r, c, rows[r][c]);
  grid.setUpdatesEnabled(true);
}

// The widgets are built here, but the language, the dates and the category list wait for
// Form_Load.
HistoryForm::HistoryForm(const HistoryLayout& layout, QWidget* parent) : plat::Form(parent), layout_(layout) {
  setFont(plat::captionFont());
  setWindowTitle(layout_.englishCaption);
  build();
}

void HistoryForm::build() {
  using K = plat::ui::Kind;
  QString panel;
  QString productPanel;
  QVector<plat::ui::Control> rows;
  for (const ControlSpec& s : layout_.controls) rows.push_back(s.control);
  controls_.build(this, rows);
  // Each role's widget is cast to the class that role implies, so the layout must give that role a
  // control of matching kind.
  for (const ControlSpec& s : layout_.controls) {
    QWidget* w = controls_.widget(s.control.name);
    switch (s.role) {
      case Role::Panel:
        panel = s.control.name;
        break;
      case Role::ProductPanel:
        productPanel = s.control.name;
        break;
      case Role::IdBox:
        idBox = static_cast<QLineEdit*>(w);
        break;
      case Role::NameBox:
        nameBox = static_cast<QLineEdit*>(w);
        break;
      case Role::PickList:
        pickList = static_cast<QListWidget*>(w);
        pickList->hide();
        break;
      case Role::Show:
        cmdShow = static_cast<QPushButton*>(w);
        break;
      case Role::PrintPartner:
        cmdPrintPartner = static_cast<QPushButton*>(w);
        break;
      case Role::Category:
        ComCate = static_cast<QComboBox*>(w);
        break;
      case Role::Product:
        ComPro = static_cast<QComboBox*>(w);
        break;
      case Role::PrintProduct:
        cmdPrintPro = static_cast<QPushButton*>(w);
        break;
      case Role::DateFrom:
        DTPDate1 = static_cast<QDateEdit*>(w);
        break;
      case Role::DateTo:
        DTPDate2 = static_cast<QDateEdit*>(w);
        break;
      case Role::Total:
        txtTotal = static_cast<QLineEdit*>(w);
        txtTotal->setReadOnly(true);
        break;
      case Role::None:
        break;
    }
  }

  // Grids start at x 120, so the grid width is the furthest heading right edge less 120: a heading
  // at left 4000 and width 1500 needs at least 5380.
  int gridWidth = 0;
  for (const HeadingSpec& h : layout_.headings) {
    const bool partner = h.grid == GridId::Partner;
    const int top = partner ? layout_.headingTop : layout_.headingTopP;
    QWidget* b = controls_.add({h.name, K::Button, QRect(h.left, top, h.width, layout_.headingHeight),
                                h.english, h.thai, partner ? panel : productPanel});
    gridWidth = std::max(gridWidth, h.left + h.width - 120);
    if (h.col < 0) {
      b->setFocusPolicy(Qt::NoFocus);  // the row's closing button does nothing
      continue;
    }
    // h is captured by value, so each button sorts by its own heading after the loop ends.
    connect(static_cast<QPushButton*>(b), &QPushButton::clicked, this, [this, h] { onHeading(h); });
  }

  // Each grid sits just under its headings, with 6 columns and no fixed rows.
  auto makeGrid = [&](const QString& parent, const char* name, int top, int height,
                      const std::array<int, 6>& widths) {
    auto* g = static_cast<plat::FlexGrid*>(controls_.add(
        {QString::fromLatin1(name), K::Grid, QRect(120, top, gridWidth, height), "", "", parent}));
    g->setFixedRows(0);
    g->setCols(6);
    g->setRows(0);
    for (int c = 0; c < 6; ++c) g->setColWidth(c, widths[c]);
    // Rows as high as one line of the caption font, so a panel shows several lines.
    g->setLineRows();
    return g;
  };
  FGrid = makeGrid(panel, "FGrid", layout_.headingTop + layout_.headingHeight, layout_.gridHeight,
                   layout_.widths);
  FGridP = makeGrid(productPanel, "FGridP", layout_.headingTopP + layout_.headingHeight, layout_.gridHeightP,
                    layout_.widthsP);
  // The pick list was created before the grids, so it is raised to draw on top of them when it
  // opens.
  pickList->raise();

  idBox->installEventFilter(this);
  pickList->installEventFilter(this);
  connect(cmdShow, &QPushButton::clicked, this, &HistoryForm::showPartner);
  connect(cmdPrintPartner, &QPushButton::clicked, this, &HistoryForm::printPartner);
  connect(cmdPrintPro, &QPushButton::clicked, this, &HistoryForm::printProduct);
  connect(pickList, &QListWidget::itemDoubleClicked, this, [this] { pick(true); });
  connect(ComCate, &QComboBox::activated, this, &HistoryForm::chooseCategory);
  connect(ComPro, &QComboBox::activated, this, &HistoryForm::chooseProduct);
}

QPushButton* HistoryForm::headingButton(const QString& name) const {
  return controls_.get<QPushButton>(name);
}

QSize HistoryForm::sizeHint() const {
  // The designed window size less its frame and caption bar.
  return QSize(plat::twipsToPx(layout_.width - 120), plat::twipsToPx(layout_.height - 480));
}

// The first show alone moves the MDI sub-window to the corner and sizes it with its frame; later
// shows leave wherever the user put it.
void HistoryForm::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  if (placed_) return;
  placed_ = true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    sub->move(0, 0);
    sub->resize(plat::twipsToPx(layout_.width), plat::twipsToPx(layout_.height));
  }
}

void HistoryForm::Form_Load() {
  resize(sizeHint());
  if (shell::thai()) setWindowTitle(layout_.thaiCaption);
  controls_.setLanguage(shell::lang());
  controls_.setTabOrder(layout_.tabOrder);
  if (DTPDate1) {
    DTPDate1->setDate(plat::today());
    DTPDate2->setDate(plat::today());
  }
  if (txtTotal) txtTotal->setText(QStringLiteral("0"));
  // If loading fails partway, the categories already added stay and the failure is shown.
  data::tellOnFailure([&] {
    for (const Keyed& c : categoryList()) ComCate->addItem(categoryItemText(c), c.id);
  });
  // Nothing starts chosen, and activated fires only on a user's choice, so the product list stays
  // empty until a category is picked.
  ComCate->setCurrentIndex(-1);
}

void HistoryForm::tell(const QString& text) { plat::dialogs().message(text, QString()); }

// An id that is not found opens the pick list instead of clearing the grid. A failed look-up is
// told and leaves everything as it was.
void HistoryForm::lookUp() {
  std::optional<QString> name;
  if (!data::tellOnFailure([&] { name = partnerName(layout_.kind, idBox->text()); })) return;
  if (!name) {
    fillPickList();
    return;
  }
  pickList->hide();
  const std::optional<data::DateRange> range = checkedRange();
  if (!range) return;
  nameBox->setText(*name);
  showLines(*range);
}

void HistoryForm::fillPickList() {
  QVector<Keyed> all;
  if (!data::tellOnFailure([&] { all = partnerList(layout_.kind); })) return;
  pickList->clear();
  for (const Keyed& p : all) {
    auto* item = new QListWidgetItem(pickText(p), pickList);
    item->setData(kIdRole, p.id);
    item->setData(kNameRole, p.name);
  }
  // An empty list is left hidden, so focus stays in the id box.
  if (all.isEmpty()) return;  // nothing to pick from
  pickList->show();
  pickList->setFocus();
}

// Only a selected current item counts; a list closed with nothing chosen changes nothing.
void HistoryForm::pick(bool byDoubleClick) {
  QListWidgetItem* item = pickList->currentItem();
  const bool chosen = item && item->isSelected();
  pickList->hide();
  if (!chosen) return;
  // Refused before a box changes: the name, the grid and the total keep naming one partner.
  const std::optional<data::DateRange> range = checkedRange();
  if (!range) return;
  idBox->setText(item->data(kIdRole).toString());
  nameBox->setText(item->data(kNameRole).toString());
  if (byDoubleClick && txtTotal) txtTotal->setText(QStringLiteral("0"));
  showLines(*range);
}

// Only customers use the date range; other kinds get an empty DateRange, and their date pickers
// are not read.
std::optional<data::DateRange> HistoryForm::checkedRange() {
  if (!isCustomer()) return data::DateRange{};
  const auto r = pickerRange(DTPDate1->date(), DTPDate2->date());
  if (!r)
    tell(shell::L(QStringLiteral("วันที่เริ่มต้องไม่อยู่หลังวันที่สิ้นสุด"),
                  QStringLiteral("The From date is after the To date.")));
  return r;
}

void HistoryForm::showPartner() {
  if (const std::optional<data::DateRange> range = checkedRange()) showLines(*range);
}

// The lines and the name are both read under one waiting cursor. On failure the grid is emptied
// and RowCount set to 0, so sorting and printing see no rows.
void HistoryForm::showLines(const data::DateRange& range) {
  HistoryLines found;
  std::optional<QString> name;
  try {
    const shell::WaitingCursor cursor;
    found = partnerLines(layout_.kind, idBox->text(), range);
    name = partnerName(layout_.kind, idBox->text());
  } catch (const data::DbError& e) {
    fillGrid(*FGrid, {});
    RowCount = 0;
    tell(e.text());
    return;
  }
  fillGrid(*FGrid, found.rows);
  RowCount = static_cast<int>(found.rows.size());
  // The printout's title is the name box: it names the partner whose lines are shown.
  nameBox->setText(name.value_or(QString()));
  // anyRead false gives a total of "0" rather than a formatted zero sum.
  if (isCustomer()) {
    txtTotal->setText(found.anyRead ? plat::fmtMoney(found.total) : QStringLiteral("0"));
  }
  // Columns 0 and 5 are centred only when there are rows.
  if (RowCount > 0) {
    FGrid->setColAlignment(0, Qt::AlignHCenter);
    FGrid->setColAlignment(5, Qt::AlignHCenter);
  }
}

// A new category refills the product box, but the product grid keeps the lines it already shows.
void HistoryForm::chooseCategory(int index) {
  if (index < 0) return;
  QVector<Keyed> products;
  if (!data::tellOnFailure([&] { products = productList(ComCate->itemData(index).toString()); })) return;
  ComPro->clear();
  for (const Keyed& p : products) ComPro->addItem(productItemText(p), p.id);
  ComPro->setCurrentIndex(-1);
}

void HistoryForm::chooseProduct(int index) {
  if (index < 0) return;
  HistoryLines found;
  try {
    const shell::WaitingCursor cursor;
    found = productLines(layout_.kind, ComPro->itemData(index).toString());
  } catch (const data::DbError& e) {
    fillGrid(*FGridP, {});
    RowsP = 0;
    // Cleared so that printing after a failure does not name a product whose lines are gone.
    shownProduct_.clear();
    tell(e.text());
    return;
  }
  fillGrid(*FGridP, found.rows);
  RowsP = static_cast<int>(found.rows.size());
  // The printout's title comes from the product text recorded here when the grid was filled, not
  // from whatever the combo box shows later.
  shownProduct_ = ComPro->itemText(index);
  if (RowsP > 0) {
    FGridP->setColAlignment(0, Qt::AlignHCenter);
    FGridP->setColAlignment(5, Qt::AlignHCenter);
  }
}

void HistoryForm::printPartner() {
  printHistory(
      partnerPrintout(layout_.partnerPrint, nameBox->text(), txtTotal ? txtTotal->text() : QString()), *FGrid,
      RowCount);
}

void HistoryForm::printProduct() {
  printHistory(productPrintout(layout_.productPrint, shownProduct_), *FGridP, RowsP);
}

// A Code heading reaches here as Number through onHeading. The loop turns the key back to Code for
// that heading's column, so a column of bill numbers sorts as codes.
void HistoryForm::sort(GridId grid, int col, KeyKind key) {
  // The number sorts read code columns (codes, ids, bill numbers) as codes.
  for (const HeadingSpec& h : layout_.headings)
    if (key == KeyKind::Number && h.grid == grid && h.col == col) key = h.key == KeyKind::Code ? h.key : key;
  // Only the first RowCount or RowsP rows take part in the sort.
  if (grid == GridId::Partner)
    reportkit::GridSortDesc(*FGrid, col, kitKey(key), RowCount);
  else
    reportkit::GridSortDesc(*FGridP, col, kitKey(key), RowsP);
}

void HistoryForm::SortNum(int col) { sort(GridId::Partner, col, KeyKind::Number); }
void HistoryForm::SortDate(int col) { sort(GridId::Partner, col, KeyKind::Date); }
void HistoryForm::SortString(int col) { sort(GridId::Partner, col, KeyKind::Text); }
void HistoryForm::SortNumP(int col) { sort(GridId::Product, col, KeyKind::Number); }
void HistoryForm::SortDateP(int col) { sort(GridId::Product, col, KeyKind::Date); }
void HistoryForm::SortStringP(int col) { sort(GridId::Product, col, KeyKind::Text); }
void HistoryForm::TranVal(int from, int to) { reportkit::TranVal(*FGrid, from, to); }
void HistoryForm::TranValP(int from, int to) { reportkit::TranVal(*FGridP, from, to); }

void HistoryForm::onHeading(const HeadingSpec& h) {
  const bool p = h.grid == GridId::Product;
  switch (h.key) {
    case KeyKind::Number:
    case KeyKind::Code:
      p ? SortNumP(h.col) : SortNum(h.col);
      break;
    case KeyKind::Date:
      p ? SortDateP(h.col) : SortDate(h.col);
      break;
    case KeyKind::Text:
      p ? SortStringP(h.col) : SortString(h.col);
      break;
  }
}

// Enter and double-click in the id box are consumed here; every other event goes on to the base
// filter.
bool HistoryForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == idBox) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      fillPickList();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        lookUp();
        return true;
      }
    }
  } else if (watched == pickList) {
    if (event->type() == QEvent::KeyPress) {
      auto* e = static_cast<QKeyEvent*>(event);
      // The list opens with nothing chosen: the first Down chooses its first entry.
      if (e->key() == Qt::Key_Down && pickList->selectedItems().isEmpty() && pickList->count() > 0) {
        pickList->setCurrentRow(0);
        return true;
      }
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        pick(false);
        return true;
      }
    }
    // Losing focus hides the list without picking, and the event still goes on to the base filter.
    if (event->type() == QEvent::FocusOut) pickList->hide();
  }
  return plat::Form::eventFilter(watched, event);
}

}  // namespace partners
