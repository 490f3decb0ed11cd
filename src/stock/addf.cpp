/*
 * Runs the stock editor window, which has two modes sharing one set of places on the form. Product
 * mode lists products in FGrid, by category or by search, and edits them in the Frame1 boxes;
 * category mode lists categories in FGrid1 and edits an id and a name. Clicking a grid row copies
 * it into the boxes, remembers its key in pickedKey_ and enters editing, where Edit becomes Save
 * and Delete is enabled. cmdCancel_Click, also run after saves and deletes, empties the boxes and
 * forgets the key. Writes report a data::KeyedWrite outcome that wrote turns into messages, and
 * eventFilter hands each watched box's keys to its own KeyPress procedure.
 */
#include "stock/addf.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <initializer_list>

#include "data/db.h"
#include "data/tell_failure.h"
#include "platform/char_filter.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/keys.h"
#include "platform/units.h"
#include "shell/ceiling_message.h"
#include "shell/column_box.h"
#include "shell/lang.h"
#include "stock/stock_lists.h"

namespace stock {

namespace {
// The Edit button switches between these captions: Edit while idle, Save while editing.
const QString kEditEn = QStringLiteral("Edit");
const QString kEditTh = QStringLiteral("แก้ไข");
const QString kSaveEn = QStringLiteral("Save");
const QString kSaveTh = QStringLiteral("บันทึก");
// The characters the price boxes and the re-order point take, typed or pasted.
const QString kPriceChars = QStringLiteral("0123456789.-");
const QString kDigitChars = QStringLiteral("0123456789");

// Each number box by its own part of the shared caption "Price 1 / 2 / 3", or its caption.
const struct {
  // Each number box's object name with its Thai and English caption. The table is used to set up
  // the paste filter, to find a refused paste and to name the box in messages.
  const char* box;
  const char* thai;
  const char* english;
} kNumberBoxes[] = {{"txtPrice", "ราคา 1", "Price 1"},
                    {"txtPrice1", "ราคา 2", "Price 2"},
                    {"txtPrice2", "ราคา 3", "Price 3"},
                    {"txtPoOrder", "จุดสั่งซื้อ", "Point Of Order"}};

// autoFill is needed for a plain widget to paint its Window colour.
void paintBackground(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, plat::formBackground());
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// Text and combo boxes wear the system's tooltip colour.
void infoColour(QWidget* w) {
  QPalette p = w->palette();
  // The colours come from the widget's own palette roles, so each box takes whatever tooltip
  // colours the style gives.
  p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
  p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
  w->setPalette(p);
}

// Frames on the window's background, labels in white bold, boxes and combo boxes in the tooltip
// colour.
void dress(QWidget* w, plat::ui::Kind kind) {
  using K = plat::ui::Kind;
  // Buttons and grids keep their default look.
  switch (kind) {
    case K::Frame:
      paintBackground(w);
      break;
    case K::Label: {
      QPalette p = w->palette();
      p.setColor(QPalette::WindowText, Qt::white);
      w->setPalette(p);
      QFont f = w->font();
      f.setBold(true);
      w->setFont(f);
      break;
    }
    case K::Box:
    case K::Combo:
      infoColour(w);
      break;
    default:
      break;
  }
}

// The window's controls in the order they are made, a frame before the controls standing in it.
// Product and category controls share places: the mode shows one set.
const QVector<plat::ui::Control>& controlRows() {
  using K = plat::ui::Kind;
  // Frame2 holds the list controls and Frame1 the entry boxes; rows naming a frame are placed
  // inside it.
  static const QVector<plat::ui::Control> rows = {
      {"CmdCate", K::Button, {120, 120, 2600, 420}, "Category Editor", "ตัวแก้ไขข้อมูลหมวดสินค้า"},
      {"cmdPro", K::Button, {8900, 120, 2600, 420}, "Product Editor", "ตัวแก้ไขข้อมูลสินค้า"},
      {"Frame2", K::Frame, {120, 600, 11400, 3900}},
      {"lblCate", K::Label, {120, 270, 1800, 285}, "Category/Product", "หมวดสินค้า/สินค้า", "Frame2"},
      {"Comcate2", K::Combo, {1980, 220, 4200, 315}, "", "", "Frame2"},
      {"lblPid", K::Label, {120, 660, 1500, 285}, "Product ID", "รหัสสินค้า", "Frame2"},
      {"lblDesc", K::Label, {1620, 660, 2300, 285}, "Product Name", "ชื่อสินค้า", "Frame2"},
      {"lblPrice", K::Label, {3920, 660, 800, 285}, "Sell Price", "ราคาขาย", "Frame2"},
      {"lblQuantity", K::Label, {4720, 660, 800, 285}, "Quantity", "จำนวน", "Frame2"},
      {"lblProNoun", K::Label, {5520, 660, 850, 285}, "Pronoun", "หน่วย", "Frame2"},
      {"lblCateID", K::Label, {120, 660, 1500, 285}, "Category ID", "รหัสหมวดสินค้า", "Frame2"},
      {"lblCateName", K::Label, {1620, 660, 5000, 285}, "Category Name", "ชื่อหมวดสินค้า", "Frame2"},
      {"FGrid", K::Grid, {120, 960, 11160, 2820}, "", "", "Frame2"},
      {"FGrid1", K::Grid, {120, 960, 11160, 2820}, "", "", "Frame2"},
      {"Frame1", K::Frame, {120, 4600, 11400, 2460}},
      {"LabelPid", K::Label, {120, 270, 1600, 285}, "Product ID", "รหัสสินค้า", "Frame1"},
      {"txtBar", K::Box, {1800, 240, 2000, 315}, "", "", "Frame1"},
      {"Label3", K::Label, {4000, 270, 1600, 285}, "Category Id", "รหัสหมวดสินค้า", "Frame1"},
      {"ComCate", K::Combo, {5700, 240, 3000, 315}, "", "", "Frame1"},
      {"txtCate", K::Box, {5700, 240, 3000, 315}, "", "", "Frame1"},
      {"LabelPro", K::Label, {120, 690, 1600, 285}, "Product Name", "ชื่อสินค้า", "Frame1"},
      {"txtName", K::Box, {1800, 660, 6900, 315}, "", "", "Frame1"},
      {"LabelCate", K::Label, {120, 690, 1600, 285}, "Category Name", "ชื่อหมวดสินค้า", "Frame1"},
      {"txtcateName", K::Box, {1800, 660, 6900, 315}, "", "", "Frame1"},
      {"LabelPrice", K::Label, {120, 1110, 1600, 285}, "Price 1 / 2 / 3", "ราคา 1 / 2 / 3", "Frame1"},
      {"txtPrice", K::Box, {1800, 1080, 1200, 315}, "0", "", "Frame1"},
      {"txtPrice1", K::Box, {3100, 1080, 1200, 315}, "0", "", "Frame1"},
      {"txtPrice2", K::Box, {4400, 1080, 1200, 315}, "0", "", "Frame1"},
      {"LabelNoun", K::Label, {5800, 1110, 1000, 285}, "Unit", "หน่วยนับ", "Frame1"},
      {"txtNoun", K::Box, {6900, 1080, 1800, 315}, "", "", "Frame1"},
      {"LabelPoOrder", K::Label, {120, 1530, 1600, 285}, "Point Of Order", "จุดสั่งซื้อ", "Frame1"},
      {"txtPoOrder", K::Box, {1800, 1500, 1200, 315}, "0", "", "Frame1"},
      {"cmdAdd", K::Button, {1800, 1920, 1200, 420}, "Insert", "เพิ่ม", "Frame1"},
      {"cmdEdit", K::Button, {3100, 1920, 1200, 420}, kEditEn, kEditTh, "Frame1"},
      {"cmdDel", K::Button, {4400, 1920, 1200, 420}, "Delete", "ลบ", "Frame1"},
      {"cmdCancel", K::Button, {5700, 1920, 1200, 420}, "Cancel", "ยกเลิก", "Frame1"},
      {"cmdClose", K::Button, {7000, 1920, 1200, 420}, "Close", "ปิด", "Frame1"},
  };
  return rows;
}

}  // namespace

AddF::AddF(QWidget* parent) : plat::Form(parent) {
  setFont(plat::captionFont());
  setWindowTitle(QString());
  paintBackground(this);

  // Built with no rows, then added one at a time so each control can be adjusted as it is made.
  controls_.build(this, {});
  for (const plat::ui::Control& row : controlRows()) {
    QWidget* w = controls_.add(row);
    // The list chooser also takes a search text. Made so as it is made, its edit line follows it
    // in the focus chain. Enter searches for the typed text; it never adds the text as an item or
    // completes it.
    if (row.name == QLatin1String("Comcate2")) {
      // The cast holds because this row's kind is Combo.
      auto* chooser = static_cast<QComboBox*>(w);
      chooser->setEditable(true);
      chooser->setInsertPolicy(QComboBox::NoInsert);
      chooser->setCompleter(nullptr);
    }
    dress(w, row.kind);
  }
  const auto& c = controls_;
  CmdCate = c.get<QPushButton>("CmdCate");
  cmdPro = c.get<QPushButton>("cmdPro");
  Frame2 = c.get<QGroupBox>("Frame2");
  lblCate = c.get<QLabel>("lblCate");
  Comcate2 = c.get<QComboBox>("Comcate2");
  lblPid = c.get<QLabel>("lblPid");
  lblDesc = c.get<QLabel>("lblDesc");
  lblPrice = c.get<QLabel>("lblPrice");
  lblQuantity = c.get<QLabel>("lblQuantity");
  lblProNoun = c.get<QLabel>("lblProNoun");
  lblCateID = c.get<QLabel>("lblCateID");
  lblCateName = c.get<QLabel>("lblCateName");
  FGrid = c.get<plat::FlexGrid>("FGrid");
  FGrid1 = c.get<plat::FlexGrid>("FGrid1");
  Frame1 = c.get<QGroupBox>("Frame1");
  LabelPid = c.get<QLabel>("LabelPid");
  txtBar = c.get<QLineEdit>("txtBar");
  Label3 = c.get<QLabel>("Label3");
  ComCate = c.get<QComboBox>("ComCate");
  txtCate = c.get<QLineEdit>("txtCate");
  LabelPro = c.get<QLabel>("LabelPro");
  txtName = c.get<QLineEdit>("txtName");
  LabelCate = c.get<QLabel>("LabelCate");
  txtcateName = c.get<QLineEdit>("txtcateName");
  LabelPrice = c.get<QLabel>("LabelPrice");
  txtPrice = c.get<QLineEdit>("txtPrice");
  txtPrice1 = c.get<QLineEdit>("txtPrice1");
  txtPrice2 = c.get<QLineEdit>("txtPrice2");
  LabelNoun = c.get<QLabel>("LabelNoun");
  txtNoun = c.get<QLineEdit>("txtNoun");
  LabelPoOrder = c.get<QLabel>("LabelPoOrder");
  txtPoOrder = c.get<QLineEdit>("txtPoOrder");
  cmdAdd = c.get<QPushButton>("cmdAdd");
  cmdEdit = c.get<QPushButton>("cmdEdit");
  cmdDel = c.get<QPushButton>("cmdDel");
  cmdCancel = c.get<QPushButton>("cmdCancel");
  cmdClose = c.get<QPushButton>("cmdClose");
  shell::fitBoxToColumn(txtBar, QStringLiteral("Product"), QStringLiteral("PId"));
  shell::fitBoxToColumn(txtName, QStringLiteral("Product"), QStringLiteral("PName"));
  shell::fitBoxToColumn(txtNoun, QStringLiteral("Product"), QStringLiteral("ProNoun"));
  shell::fitBoxToColumn(txtCate, QStringLiteral("Category"), QStringLiteral("CateID"));
  shell::fitBoxToColumn(txtcateName, QStringLiteral("Category"), QStringLiteral("CateName"));

  // The category headings stay hidden until showProductControls(false) shows them.
  lblCateID->hide();
  lblCateName->hide();
  // Both grids start with no rows and no fixed header row. FGrid has 11 columns; FGrid1 has 3: id,
  // name and an empty third.
  FGrid->setFixedRows(0);
  FGrid->setRows(0);
  FGrid->setCols(11);
  FGrid1->setFixedRows(0);
  FGrid1->setRows(0);
  FGrid1->setCols(3);
  // Delete works only on a picked row while editing; setEditing turns it on.
  cmdDel->setEnabled(false);
  // A paste that is no number of its box's kind is refused whole, as typed keys outside it are.
  for (const auto& n : kNumberBoxes) {
    // The re-order point takes digits only, as a Number. The prices may also carry a point and a
    // minus, as a SignedNumber.
    const bool order = QLatin1String(n.box) == QLatin1String("txtPoOrder");
    plat::filterChars(findChild<QLineEdit*>(QLatin1String(n.box)), order ? kDigitChars : kPriceChars,
                      order ? plat::TextShape::Number : plat::TextShape::SignedNumber,
                      {QString::fromUtf8(n.english), QString::fromUtf8(n.thai)});
  }

  // The filter sends these boxes' keys to their KeyPress procedures.
  for (QWidget* w : std::initializer_list<QWidget*>{ComCate, txtBar, txtName, txtPrice, txtPrice1, txtPrice2,
                                                    txtNoun, txtPoOrder, txtCate, txtcateName})
    w->installEventFilter(this);
  // Keys reach the chooser itself while it has the focus, and its edit line when typed into.
  Comcate2->installEventFilter(this);
  // lineEdit exists only because setEditable(true) was called in the build loop, so this must come
  // after it.
  Comcate2->lineEdit()->installEventFilter(this);

  connect(CmdCate, &QPushButton::clicked, this, &AddF::CmdCate_Click);
  connect(cmdPro, &QPushButton::clicked, this, &AddF::cmdPro_Click);
  // activated fires only for a user's pick, not for the setCurrentIndex(-1) calls that reset the
  // chooser.
  connect(Comcate2, &QComboBox::activated, this, [this](int) { Comcate2_Click(); });
  connect(FGrid, &plat::FlexGrid::cellClicked, this, [this](int, int) { FGrid_Click(); });
  connect(FGrid1, &plat::FlexGrid::cellClicked, this, [this](int, int) { FGrid1_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, &AddF::cmdAdd_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &AddF::cmdEdit_Click);
  connect(cmdDel, &QPushButton::clicked, this, &AddF::cmdDel_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &AddF::cmdCancel_Click);
  connect(cmdClose, &QPushButton::clicked, this, &AddF::cmdClose_Click);
}

// Form_Load resizes the window to this size.
QSize AddF::sizeHint() const { return QSize(plat::twipsToPx(11640), plat::twipsToPx(7180)); }

void AddF::Form_Load() {
  resize(sizeHint());
  // Widths for the product grid's first six columns and for the three category columns.
  FGrid->setColWidth(0, 1500);
  FGrid->setColWidth(1, 2300);
  FGrid->setColWidth(2, 800);
  FGrid->setColWidth(3, 800);
  FGrid->setColWidth(4, 850);
  FGrid->setColWidth(5, 1500);
  FGrid1->setColWidth(0, 1500);
  FGrid1->setColWidth(1, 5000);
  FGrid1->setColWidth(2, 1000);
  controls_.setLanguage(shell::lang());
  plat::fitCaptions(this);
  // Load always starts in product mode. If the category read fails, the failure is told and the
  // chooser holds only the All Category item.
  productMode_ = true;
  showProductControls(true);
  data::tellOnFailure([&] { QueryCate(); });
  fillChooser();
}

void AddF::showProductControls(bool product) {
  // The two sets share places on the form, so only one set is visible at a time.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ComCate,    txtBar,   txtName,  txtPrice,   txtPrice1,   txtPrice2,    txtNoun,
           txtPoOrder, LabelPid, LabelPro, LabelPrice, LabelNoun,   LabelPoOrder, Comcate2,
           lblCate,    lblPid,   lblDesc,  lblPrice,   lblQuantity, lblProNoun,   FGrid})
    w->setVisible(product);
  for (QWidget* w :
       std::initializer_list<QWidget*>{txtCate, txtcateName, LabelCate, lblCateID, lblCateName, FGrid1})
    w->setVisible(!product);
}

// Messages are shown with an empty title.
void AddF::tell(const QString& text) { plat::dialogs().message(text, QString()); }

// Add is off while editing, so a picked row is not inserted again as new; Delete is on only while
// editing.
void AddF::setEditing(bool on) {
  editing_ = on;
  cmdAdd->setEnabled(!on);
  cmdEdit->setText(on ? shell::L(kSaveTh, kSaveEn) : shell::L(kEditTh, kEditEn));
  plat::fitCaptions(cmdEdit);
  cmdDel->setEnabled(on);
}

void AddF::focusAll(QWidget* w) {
  w->setFocus();
  if (auto* b = qobject_cast<QLineEdit*>(w)) b->selectAll();
}

// The shown-row list is cleared together with its grid, so row indexes stay matched to
// productShownAt and FGrid1_Click.
void AddF::clearGrid(plat::FlexGrid* g) {
  g->setRows(0);
  if (g == FGrid)
    shownProducts_.clear();
  else
    shownCategories_.clear();
}

// Each product goes into shownProducts_ at the grid row index it gets, and a heading gets nullopt.
// rows is moved from and emptied for the next batch.
void AddF::addRows(QVector<GridRow>& rows) {
  // All rows in one step, cell texts as they are (a Tab inside a name stays in its cell).
  QVector<QStringList> cells;
  cells.reserve(rows.size());
  for (GridRow& row : rows) {
    cells.push_back(std::move(row.cells));
    shownProducts_.push_back(row.heading ? std::nullopt : std::optional(std::move(row.product)));
  }
  rows.clear();
  FGrid->appendRows(std::move(cells));
}

const data::Product* AddF::productShownAt(int r) const {
  // Heading rows and rows out of range give nullptr.
  if (r < 0 || static_cast<size_t>(r) >= shownProducts_.size() || !shownProducts_[r]) return nullptr;
  return &*shownProducts_[r];
}

void AddF::addAllCategoryRows() {
  // A few thousand rows at a time: every product's row is held once, in the grid, not also in a
  // list of all of them.
  constexpr int kBatch = 4096;
  CategoryGrouping grouping;
  QVector<GridRow> batch;
  batch.reserve(kBatch + 1);
  // A DbError thrown part way leaves some rows appended; Comcate2_Click then clears the grid.
  data::eachProductByCategory([&](const data::ListedProduct& lp) {
    grouping.add(lp, batch);
    if (batch.size() >= kBatch) addRows(batch);
  });
  // Appends the last, part-filled batch.
  addRows(batch);
}

void AddF::emptyBoxes() {
  txtBar->clear();
  txtName->clear();
  txtNoun->clear();
  txtCate->clear();
  txtcateName->clear();
  // The number boxes reset to "0", not empty, and forget any refused paste so checkedEntry no
  // longer refuses them.
  txtPrice->setText(QStringLiteral("0"));
  txtPrice1->setText(QStringLiteral("0"));
  txtPrice2->setText(QStringLiteral("0"));
  txtPoOrder->setText(QStringLiteral("0"));
  for (QLineEdit* b : {txtPrice, txtPrice1, txtPrice2, txtPoOrder}) plat::forgetRefusedPaste(b);
  ComCate->setCurrentIndex(-1);
}

// Throws when the read fails, so callers wrap it in tellOnFailure. Each ComCate item carries its
// CateID, which productEntry reads back by KeyRole.
void AddF::QueryCate() {
  categories_ = data::allCategories();
  ComCate->clear();
  for (const data::Category& c : categories_) ComCate->addItem(data::categoryText(c), c.CateID);
  ComCate->setCurrentIndex(-1);
}

void AddF::QueryCate1() {
  clearGrid(FGrid1);
  // On a failed read the grid stays empty, the failure is told, and categories_ keeps its earlier
  // list.
  if (!data::tellOnFailure([&] { categories_ = data::allCategories(); })) return;
  // A copy kept per grid row, so FGrid1_Click reads the clicked category even after later reads
  // change categories_.
  shownCategories_ = categories_;
  for (const data::Category& c : shownCategories_) {
    const int r = FGrid1->Rows();
    FGrid1->setRows(r + 1);
    FGrid1->setTextMatrix(r, 0, c.CateID);
    FGrid1->setTextMatrix(r, 1, c.CateName);
    FGrid1->setTextMatrix(r, 2, QString());
  }
}

// The list chooser: "All Category", then every category of the last category query.
void AddF::fillChooser() {
  Comcate2->clear();
  Comcate2->addItem(allCategoryItem());
  // The All item is marked by AllRole rather than by its text, so a category with the same text is
  // not mistaken for it.
  Comcate2->setItemData(0, true, AllRole);
  for (const data::Category& c : categories_) {
    Comcate2->addItem(data::categoryChooserText(c), c.CateID);
    Comcate2->setItemData(Comcate2->count() - 1, c.CateName, NameRole);
  }
  // No pick and no edit text, so the chooser starts empty, ready for a search.
  Comcate2->setCurrentIndex(-1);
  Comcate2->clearEditText();
}

void AddF::cmdPro_Click() {
  // Cancel runs first, to forget any picked row and leave editing before the mode changes.
  cmdCancel_Click();
  txtPrice->setText(QStringLiteral("0"));
  txtPrice1->setText(QStringLiteral("0"));
  txtPrice2->setText(QStringLiteral("0"));
  txtPoOrder->setText(QStringLiteral("0"));
  // Cleared here, then refilled by QueryCate; if that read fails, the list stays empty.
  ComCate->clear();
  showProductControls(true);
  productMode_ = true;
  data::tellOnFailure([&] { QueryCate(); });
  fillChooser();
  txtBar->setFocus();
}

void AddF::CmdCate_Click() {
  cmdCancel_Click();
  showProductControls(false);
  productMode_ = false;
  QueryCate1();
  txtCate->setFocus();
}

void AddF::Comcate2_Click() {
  const int i = Comcate2->currentIndex();
  // After a reset the index is -1, and there is nothing to list.
  if (i < 0) return;
  clearGrid(FGrid);
  try {
    // All lists every product grouped under category headings, in batches; a single category lists
    // its products under its name.
    if (Comcate2->itemData(i, AllRole).toBool()) {
      addAllCategoryRows();
    } else {
      const QString id = Comcate2->itemData(i, KeyRole).toString();
      addRows(oneCategoryRows(data::productsOfCategory(id), id, Comcate2->itemData(i, NameRole).toString()));
    }
  } catch (const data::DbError& e) {
    clearGrid(FGrid);  // no half list from a read that failed part way
    tell(e.text());
  }
}

void AddF::Comcate2_KeyPress(int& KeyAscii) {
  // Any key typed into the chooser empties the list; only Enter fills it with the products
  // matching the trimmed text.
  clearGrid(FGrid);
  if (KeyAscii != plat::Enter) return;
  data::tellOnFailure([&] { addRows(searchRows(data::searchProducts(Comcate2->currentText().trimmed()))); });
}

void AddF::FGrid_Click() {
  const int r = FGrid->Row();
  const int c = FGrid->Col();
  // The row and column come from the grid's current cell, and -1 means there is none.
  if (r < 0 || c < 0 || r >= FGrid->Rows()) return;
  if (FGrid->TextMatrix(r, c).isEmpty()) return;  // a click on an empty cell
  const data::Product* p = productShownAt(r);
  if (!p) return;  // a category heading
  showEntry(entryOf(*p, p->CID));
  // saveProduct passes pickedKey_ to updateProduct as the row to change; cmdDel_Click uses the box
  // text instead.
  pickedKey_ = p->PId;
  // Picking a row while idle goes straight into editing, because cmdEdit_Click finds pickedKey_
  // set.
  if (!editing()) cmdEdit_Click();
  focusAll(txtBar);
}

void AddF::FGrid1_Click() {
  const int r = FGrid1->Row();
  const int c = FGrid1->Col();
  // The extra bound against shownCategories_ skips any grid row that has no listed category behind
  // it.
  if (r < 0 || c < 0 || r >= FGrid1->Rows() || r >= shownCategories_.size()) return;
  if (FGrid1->TextMatrix(r, c).isEmpty()) return;  // a click on an empty cell
  const data::Category& category = shownCategories_[r];
  shell::showStored(txtCate, category.CateID);
  shell::showStored(txtcateName, category.CateName);
  pickedKey_ = category.CateID;
  if (!editing()) cmdEdit_Click();
  focusAll(txtCate);
}

// Takes the raw box texts; checkEntry judges the numbers later. cid stays unset when no category
// is picked.
ProductEntry AddF::productEntry() const {
  ProductEntry e;
  e.code = txtBar->text();
  e.name = txtName->text();
  e.price = txtPrice->text();
  e.price1 = txtPrice1->text();
  e.price2 = txtPrice2->text();
  e.noun = txtNoun->text();
  e.poOrder = txtPoOrder->text();
  if (ComCate->currentIndex() >= 0) e.cid = ComCate->currentData(KeyRole).toString();
  return e;
}

void AddF::showEntry(const ProductEntry& e) {
  shell::showStored(txtBar, e.code);
  shell::showStored(txtName, e.name);
  txtPrice->setText(e.price);
  shell::showStored(txtNoun, e.noun);
  // A row listed before its category changed or went away selects nothing.
  ComCate->setCurrentIndex(e.cid ? ComCate->findData(*e.cid, KeyRole, Qt::MatchFixedString) : -1);
  txtPrice1->setText(e.price1);
  txtPrice2->setText(e.price2);
  txtPoOrder->setText(e.poOrder);
  // Texts set by code replace any refused paste, so its mark is dropped.
  for (QLineEdit* b : {txtPrice, txtPrice1, txtPrice2, txtPoOrder}) plat::forgetRefusedPaste(b);
}

EntryCheck AddF::checkedEntry() const {
  // A box whose paste was refused still shows the text the paste was meant to replace: that is
  // not what the user entered.
  for (const auto& n : kNumberBoxes)
    if (plat::pasteRefused(findChild<QLineEdit*>(QLatin1String(n.box)))) {
      EntryCheck c;
      c.verdict = EntryCheck::Verdict::BadNumber;
      c.badField = QLatin1String(n.box);
      return c;
    }
  // With no refused paste, checkEntry judges the box texts; when it answers Ok, check.product is
  // what gets written.
  return checkEntry(productEntry());
}

// Finds the captions of the bad box. For verdicts that name no number box, thai and english stay
// empty. Returns false only for Ok.
bool AddF::refused(const EntryCheck& check) {
  QString thai, english;
  for (const auto& n : kNumberBoxes)
    if (check.badField == QLatin1String(n.box)) {
      thai = QString::fromUtf8(n.thai);
      english = QString::fromUtf8(n.english);
    }
  switch (check.verdict) {
    case EntryCheck::Verdict::Ok:
      return false;
    case EntryCheck::Verdict::EmptyField:
      // An empty field is refused without a message, as wrote does for an empty key.
      return true;
    case EntryCheck::Verdict::NoCategory:
      tell(shell::L(QStringLiteral("กรุณาเลือกหมวดสินค้า"), QStringLiteral("Select Category")));
      ComCate->setFocus();
      // The focus goes to the category list, and the method returns before the box selection
      // below.
      return true;
    case EntryCheck::Verdict::BadNumber:
      // The re-order point asks for a whole number; the prices accept any number.
      if (check.badField == QLatin1String("txtPoOrder"))
        tell(shell::L(QStringLiteral("กรุณาใส่") + thai + QStringLiteral(" เป็นตัวเลขจำนวนเต็ม"),
                      QStringLiteral("Enter ") + english + QStringLiteral(" as a whole number")));
      else
        tell(shell::L(QStringLiteral("กรุณาใส่") + thai + QStringLiteral(" เป็นตัวเลข"),
                      QStringLiteral("Enter ") + english + QStringLiteral(" as a number")));
      break;
    case EntryCheck::Verdict::OverCeiling:
      // check.ceiling carries the limit for the message; BelowFloor passes the same field as its
      // floor.
      tell(shell::overCeilingMessage(thai, english, check.ceiling));
      break;
    case EntryCheck::Verdict::BelowFloor:
      tell(shell::underFloorMessage(thai, english, check.ceiling));
      break;
  }
  // The box stays as typed, selected for mending.
  if (auto* b = findChild<QLineEdit*>(check.badField)) focusAll(b);
  return true;
}

namespace {
QString duplicateText(bool product) {
  return product
             ? shell::L(QStringLiteral("รหัสสินค้านี้มีอยู่แล้ว"), QStringLiteral("This Product ID already exists"))
             : shell::L(QStringLiteral("รหัสหมวดสินค้านี้มีอยู่แล้ว"),
                        QStringLiteral("This Category ID already exists"));
}
QString missingText(bool product) {
  return product ? shell::L(QStringLiteral("ไม่พบสินค้านี้"), QStringLiteral("Product not found"))
                 : shell::L(QStringLiteral("ไม่พบหมวดสินค้านี้"), QStringLiteral("Category not found"));
}
}  // namespace

// True only for Done. Every other outcome is told, or refused without a word, and the caller keeps
// the boxes as they are.
bool AddF::wrote(data::KeyedWrite outcome) {
  switch (outcome) {
    case data::KeyedWrite::Done:
      return true;
    case data::KeyedWrite::EmptyKey:
      // An empty code or id is refused as an empty product box is: without a word.
      return false;
    case data::KeyedWrite::DuplicateKey:
      tell(duplicateText(productMode_));
      // The key box is selected so the duplicate id can be typed over.
      focusAll(productMode_ ? txtBar : txtCate);
      return false;
    case data::KeyedWrite::NotFound:
      tell(missingText(productMode_));
      return false;
  }
  // Reached only for an outcome outside the four enumerators.
  return false;
}

void AddF::cmdAdd_Click() {
  // Overwritten by the insert; if tellOnFailure reports a thrown failure, the method returns
  // before it is read.
  data::KeyedWrite outcome = data::KeyedWrite::Done;
  if (productMode_) {
    const EntryCheck check = checkedEntry();
    if (refused(check)) return;
    // tellOnFailure gives false after telling a thrown failure, and the boxes keep their text.
    if (!data::tellOnFailure([&] { outcome = data::insertProduct(check.product); })) return;
    if (!wrote(outcome)) return;
    // The category pick is kept, so several products of one category can be entered one after
    // another.
    txtBar->clear();
    txtName->clear();
    txtNoun->clear();
    txtPrice->setText(QStringLiteral("0"));
    txtPrice1->setText(QStringLiteral("0"));
    txtPrice2->setText(QStringLiteral("0"));
    txtPoOrder->setText(QStringLiteral("0"));
    txtBar->setFocus();
  } else {
    if (!data::tellOnFailure([&] { outcome = data::insertCategory({txtCate->text(), txtcateName->text()}); }))
      return;
    if (!wrote(outcome)) return;
    txtCate->clear();
    txtcateName->clear();
    data::tellOnFailure([&] { QueryCate(); });
    QueryCate1();
    txtCate->setFocus();
  }
  // The product list is emptied and the chooser reset, because the shown rows may no longer match
  // the data.
  clearGrid(FGrid);
  Comcate2->setCurrentIndex(-1);
  Comcate2->clearEditText();
}

void AddF::cmdEdit_Click() {
  // While idle, editing starts only when a row was picked; the button then reads Save.
  if (!editing()) {
    if (!pickedKey_.isEmpty()) {
      setEditing(true);
      return;
    }
    tell(productMode_ ? shell::L(QStringLiteral("กรุณาเลือกสินค้า"), QStringLiteral("Select Product"))
                      : shell::L(QStringLiteral("กรุณาเลือกหมวดสินค้า"), QStringLiteral("Select Category")));
    return;
  }
  // While editing, the same button saves in the current mode.
  if (productMode_)
    saveProduct();
  else
    saveCategory();
}

// A failed save tells why and stays in editing with the boxes as they are.
void AddF::saveProduct() {
  const EntryCheck check = checkedEntry();
  if (refused(check)) return;
  data::KeyedWrite outcome = data::KeyedWrite::Done;
  // pickedKey_ names the row as it was picked; check.product holds its new values.
  if (!data::tellOnFailure([&] { outcome = data::updateProduct(pickedKey_, check.product); })) return;
  if (!wrote(outcome)) return;
  // The list is cleared because it may still show the old values.
  clearGrid(FGrid);
  leaveSavedEditing();
  txtBar->setFocus();
}

void AddF::saveCategory() {
  data::KeyedWrite outcome = data::KeyedWrite::Done;
  if (!data::tellOnFailure([&] {
        outcome = data::updateCategory(pickedKey_, {txtCate->text(), txtcateName->text()});
      }))
    return;
  if (!wrote(outcome)) return;
  QueryCate1();
  leaveSavedEditing();
  txtCate->setFocus();
}

// Ends a successful save. The final Cancel also forgets pickedKey_ and sets which key box is
// visible.
void AddF::leaveSavedEditing() {
  setEditing(false);
  emptyBoxes();
  Comcate2->setCurrentIndex(-1);
  Comcate2->clearEditText();
  cmdCancel_Click();
}

void AddF::cmdDel_Click() {
  // The code comes from the box: it is trimmed for the delete but shown untrimmed in the question.
  const QString code = productMode_ ? txtBar->text() : txtCate->text();
  // By design: the question is English whatever the language.
  if (plat::dialogs().askYesNo(QStringLiteral("Do you Want to Delete ") + code, QString())) {
    // NotFound is only the starting value. A thrown failure returns before the switch and also
    // skips the Cancel at the end.
    data::Removal outcome = data::Removal::NotFound;
    if (!data::tellOnFailure([&] {
          outcome = productMode_ ? data::deleteProduct(code.trimmed()) : data::deleteCategory(code.trimmed());
        }))
      return;
    switch (outcome) {
      case data::Removal::Removed:
        if (productMode_) {
          clearGrid(FGrid);
          Comcate2->setCurrentIndex(-1);
          Comcate2->clearEditText();
          txtBar->setFocus();
        } else {
          QueryCate1();
          txtCate->setFocus();
        }
        break;
      // The delete is refused because sales data exists for this row.
      case data::Removal::HasSales:
        tell(shell::L(QStringLiteral("ไม่สามารถลบได้เพราะมีข้อมูลการขาย"),
                      QStringLiteral("Database have sell data you can not delete")));
        break;
      case data::Removal::NotFound:
        tell(missingText(productMode_));
        break;
    }
  }
  // Whether the answer was yes or no, the window leaves editing and forgets the row.
  cmdCancel_Click();
}

void AddF::cmdCancel_Click() {
  // In category mode the product key controls are hidden and txtCate shown, on top of what
  // showProductControls set.
  if (productMode_) {
    txtBar->show();
  } else {
    ComCate->hide();
    txtBar->hide();
    txtCate->show();
  }
  setEditing(false);
  emptyBoxes();
  // Leaving editing forgets the row, so a later Save can never rewrite it unseen.
  pickedKey_.clear();
  if (productMode_) txtBar->setFocus();
}

void AddF::cmdClose_Click() { unload(); }

void AddF::ComCate_KeyPress(int& KeyAscii) {
  // Enter moves on to the name box; other keys pass through unchanged.
  if (KeyAscii == plat::Enter) focusAll(txtName);
}

void AddF::txtBar_KeyPress(int& KeyAscii) {
  // filterKey gives 0 for a key its rule drops, so the Enter check sees 0 and eventFilter then
  // swallows the key.
  KeyAscii = filterKey(KeyRule::NoStop, KeyAscii);
  if (KeyAscii == plat::Enter) ComCate->setFocus();
}

void AddF::txtName_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::NoStop, KeyAscii);
  if (KeyAscii == plat::Enter) focusAll(txtPrice);
}

void AddF::txtPrice_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::Price, KeyAscii);
  if (KeyAscii == plat::Enter) focusAll(txtPrice1);
}

void AddF::txtPrice1_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::Price, KeyAscii);
  if (KeyAscii == plat::Enter) focusAll(txtPrice2);
}

void AddF::txtPrice2_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::Price, KeyAscii);
  if (KeyAscii == plat::Enter) focusAll(txtNoun);
}

void AddF::txtNoun_KeyPress(int& KeyAscii) {
  // This box takes any key; only Enter is acted on.
  if (KeyAscii == plat::Enter) focusAll(txtPoOrder);
}

// After the last box, the focus goes to Add while idle, or to Edit (showing Save) while editing.
void AddF::nextAfterEntry() {
  if (cmdAdd->isEnabled())
    cmdAdd->setFocus();
  else
    cmdEdit->setFocus();
}

void AddF::txtPoOrder_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::Digits, KeyAscii);
  if (KeyAscii == plat::Enter) nextAfterEntry();
}

void AddF::txtCate_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::NoStop, KeyAscii);
  if (KeyAscii == plat::Enter) focusAll(txtcateName);
}

void AddF::txtcateName_KeyPress(int& KeyAscii) {
  KeyAscii = filterKey(KeyRule::NoStop, KeyAscii);
  if (KeyAscii == plat::Enter) nextAfterEntry();
}

bool AddF::eventFilter(QObject* watched, QEvent* event) {
  // Events other than key presses go to the base filter.
  if (event->type() != QEvent::KeyPress) return plat::Form::eventFilter(watched, event);
  auto* e = static_cast<QKeyEvent*>(event);
  // keyAsciiOf gives a negative value for keys it maps to no code, and those reach the widget
  // unchanged.
  int k = plat::keyAsciiOf(e);
  if (k < 0) return false;
  // Keys from the chooser and from its edit line go to the same procedure.
  if (watched == Comcate2 || watched == Comcate2->lineEdit()) {
    Comcate2_KeyPress(k);
    return k == plat::Enter;  // the combo never acts on Enter itself
  }
  using Proc = void (AddF::*)(int&);
  // Built on each key press, this table pairs each watched box with its procedure.
  const std::pair<QObject*, Proc> procs[] = {
      {ComCate, &AddF::ComCate_KeyPress},     {txtBar, &AddF::txtBar_KeyPress},
      {txtName, &AddF::txtName_KeyPress},     {txtPrice, &AddF::txtPrice_KeyPress},
      {txtPrice1, &AddF::txtPrice1_KeyPress}, {txtPrice2, &AddF::txtPrice2_KeyPress},
      {txtNoun, &AddF::txtNoun_KeyPress},     {txtPoOrder, &AddF::txtPoOrder_KeyPress},
      {txtCate, &AddF::txtCate_KeyPress},     {txtcateName, &AddF::txtcateName_KeyPress},
  };
  for (const auto& [w, proc] : procs) {
    if (w != watched) continue;
    (this->*proc)(k);
    // A dropped key never reaches the box; Enter has moved the focus on.
    return k == 0 || k == plat::Enter;
  }
  // A watched object that is not in the table keeps its key.
  return false;
}

}  // namespace stock
