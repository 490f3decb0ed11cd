// The number boxes of the product editor, the purchase-price editor and the options window, fed as
// a clerk feeds them under a window manager: a barcode scanned where a number belongs (keys at a
// scanner's speed, then Enter), a figure past its box's ceiling, the ceiling itself, and pastes
// that are no number. What is past the ceiling is refused naming the box, in the user's language,
// with the text left in the box and nothing stored: the database and the settings file are read
// afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <tuple>
#include <vector>

#include "data/db.h"
#include "data/products.h"
#include "every_window.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/numtext.h"
#include "reports/analyze_form.h"
#include "reports/price_form.h"
#include "shell/mainwindow.h"
#include "shell/option_form.h"
#include "shell/settings.h"
#include "stock/addf.h"
#include "support/desktop.h"
#include "support/print_to.h"
#include "support/sale_program.h"
#include "support/testenv.h"

namespace {

using testenv::xdotool;

// Every lookup of an open window goes through this registry; loaded() gives the window by its form
// name, or null once it is unloaded, which the cases below use to tell whether a window closed.
plat::FormRegistry& reg() { return plat::FormRegistry::instance(); }

// Appended to a box's label to give the message a save is refused with, e.g. "Price 1" + kMoneyEn
// reads "Price 1 cannot be more than 99,999,999.99"; kMoneyTh is the same suffix in Thai.
const QString kMoneyEn = QStringLiteral(" cannot be more than 99,999,999.99");
const QString kMoneyTh = QStringLiteral(" ต้องไม่เกิน 99,999,999.99");
// What a refused paste into a box is told.
const QString kPastePrice = QStringLiteral("Price %1 takes a number only: the pasted text was not put in.");
// The purchase-price editor has one price box, so its word names plain "Price"; kPastePrice takes
// the box's number through arg(), e.g. arg(2) gives "Price 2 takes a number only: ...".
const QString kPasteEditor = QStringLiteral("Price takes a number only: the pasted text was not put in.");
// The re-order point takes whole numbers only, so its word differs from the price boxes' in saying
// "a whole number".
const QString kPasteOrder =
    QStringLiteral("Point Of Order takes a whole number only: the pasted text was not put in.");

// Each test reopens its window through the main window's menus for every case, so no text,
// selection or message is carried from one case into the next; dlg collects what the program told
// the user.
class NumberBoxes : public e2e::DesktopProgramTest {
 protected:
  // Into box, all of its text replaced: the keys of text as a scanner sends them, then Enter; or,
  // for a paste, text put on the clipboard and Ctrl+V.
  static void enter(QLineEdit* box, const QString& text, bool paste) {
    // The keys come from outside the process and go to whichever widget holds the keyboard, so the
    // box must have focus before any key is sent.
    testenv::clickOn(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000)) << "the box never took the keyboard";
    // Selecting all first makes the typed or pasted text replace the box's text instead of being
    // added to it.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    if (paste) {
      // The clipboard is set inside the process and events are pumped before the outside Ctrl+V,
      // so the paste reads the new text and not an older one.
      QGuiApplication::clipboard()->setText(text);
      testenv::pump(50);
      xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    } else {
      // A 5 ms delay between keys feeds the box at a scanner's pace; "--" ends xdotool's options,
      // so an input that starts with a minus, such as "-8851234000001", is typed and not read as
      // an option.
      xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("--"),
               text});
      // Enter ends a scan as a scanner sends it; in the purchase-price editor it is what saves,
      // while the other windows are saved by a button clicked afterwards.
      xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }
  }

  // Triggers the menu item, gives the window 100 ms to load and returns it as F; null when it is
  // not loaded or is of another type, which every caller asserts against.
  template <typename F>
  F* open(const char* item, const char* form) {
    main->menuItem(QLatin1String(item))->trigger();
    testenv::pump(100);
    return qobject_cast<F*>(reg().loaded(QLatin1String(form)));
  }

  // One value of one query as a double, e.g. a COUNT(*) or a product's PoOrder.
  static double number(const QString& sql, const QVariantList& args = {}) {
    return data::Conn().scalar(sql, args).toDouble();
  }

  // Messages are built in the language set when they are shown, so each case sets it before
  // opening its window; each test sets it back to English once its table is done.
  void setThai(bool thai) { shell::settings().LangThai = thai; }
};

// A row of the table: the box, what reaches it, and what comes of it.
struct BoxCase {
  // The box's object name, found with findChild or the window's control().
  const char* box;
  QString input;
  // True sends text through the clipboard and Ctrl+V; false types it key by key and ends with
  // Enter.
  bool paste;
  bool thai;
  QString message;  // empty: stored
  QString kept;     // the box's text afterwards; for a row stored, what the box held (empty: the input)
  QString pasteWord = {};  // a refused paste: what is told at once, before the message of the save

  // The label of a case for SCOPED_TRACE, e.g. "txtPrice 7,5 pasted", with " in Thai" added for a
  // Thai case.
  std::string what() const {
    return (QLatin1String(box) + QLatin1Char(' ') + input +
            (paste ? QStringLiteral(" pasted") : QStringLiteral(" typed")) +
            (thai ? QStringLiteral(" in Thai") : QString()))
        .toStdString();
  }
};

// Each case makes a new product whose four number boxes all hold 10, feeds one box, then clicks
// Insert: a case with a message must store no row and keep the text and focus in the box; one
// without must store the value the box held.
TEST_F(NumberBoxes, TheProductEditorStoresNoScanAndNothingPastItsCeilings) {
  // The new product needs a category for ComCate to offer at index 0.
  data::Conn().exec(QStringLiteral("INSERT INTO Category (CateID, CateName) VALUES ('C1', 'Drinks')"));
  const QString price1En = QStringLiteral("Price 1") + kMoneyEn;
  // txtPrice is labelled "Price 1", txtPrice1 "Price 2" and txtPrice2 "Price 3" in the messages,
  // as the table spells out.
  const BoxCase cases[] = {
      {"txtPrice", QStringLiteral("8851234000001"), false, false, price1En, QStringLiteral("8851234000001")},
      {"txtPrice1", QStringLiteral("8851234000001"), false, false, QStringLiteral("Price 2") + kMoneyEn,
       QStringLiteral("8851234000001")},
      // The key filter drops the grouping commas; what is left is still past the ceiling.
      {"txtPrice2", QStringLiteral("100,000,000.00"), false, false, QStringLiteral("Price 3") + kMoneyEn,
       QStringLiteral("100000000.00")},
      // A minus before a scan puts it below the floor, and the message says so.
      {"txtPrice", QStringLiteral("-8851234000001"), false, false,
       QStringLiteral("Price 1 cannot be less than -99,999,999.99"), QStringLiteral("-8851234000001")},
      {"txtPrice1", QStringLiteral("-100000000"), false, true,
       QStringLiteral("ราคา 2 ต้องไม่น้อยกว่า -99,999,999.99"), QStringLiteral("-100000000")},
      // A sign alone is no price: the message names the box.
      {"txtPrice2", QStringLiteral("-"), false, false, QStringLiteral("Enter Price 3 as a number"),
       QStringLiteral("-")},
      {"txtPoOrder", QStringLiteral("8851234000001"), false, false,
       QStringLiteral("Point Of Order cannot be more than 32,767"), QStringLiteral("8851234000001")},
      {"txtPoOrder", QStringLiteral("32768"), false, false,
       QStringLiteral("Point Of Order cannot be more than 32,767"), QStringLiteral("32768")},
      {"txtPrice", QStringLiteral("8851234000001"), true, false, price1En, QStringLiteral("8851234000001")},
      // A paste that is no number of the box's kind never reaches it and is told: the box keeps its
      // 10, which Insert does not store in its place.
      {"txtPrice", QStringLiteral("7,5"), true, false, QStringLiteral("Enter Price 1 as a number"),
       QStringLiteral("10"), kPastePrice.arg(1)},
      {"txtPrice1", QStringLiteral("1e3"), true, false, QStringLiteral("Enter Price 2 as a number"),
       QStringLiteral("10"), kPastePrice.arg(2)},
      {"txtPrice2", QStringLiteral("7-"), true, false, QStringLiteral("Enter Price 3 as a number"),
       QStringLiteral("10"), kPastePrice.arg(3)},
      {"txtPrice", QStringLiteral("1.2.3"), true, false, QStringLiteral("Enter Price 1 as a number"),
       QStringLiteral("10"), kPastePrice.arg(1)},
      {"txtPoOrder", QStringLiteral("-7"), true, false,
       QStringLiteral("Enter Point Of Order as a whole number"), QStringLiteral("10"), kPasteOrder},
      {"txtPoOrder", QStringLiteral("7,5"), true, false,
       QStringLiteral("Enter Point Of Order as a whole number"), QStringLiteral("10"), kPasteOrder},
      {"txtPoOrder", QStringLiteral("1e3"), true, false,
       QStringLiteral("Enter Point Of Order as a whole number"), QStringLiteral("10"), kPasteOrder},
      // A negative price pasted is a price.
      {"txtPrice1", QStringLiteral("-7"), true, false, {}, {}},
      {"txtPrice", QStringLiteral("8851234000001"), false, true, QStringLiteral("ราคา 1") + kMoneyTh,
       QStringLiteral("8851234000001")},
      {"txtPrice1", QStringLiteral("100,000,000.00"), false, true, QStringLiteral("ราคา 2") + kMoneyTh,
       QStringLiteral("100000000.00")},
      {"txtPoOrder", QStringLiteral("8851234000001"), false, true, QStringLiteral("จุดสั่งซื้อ ต้องไม่เกิน 32,767"),
       QStringLiteral("8851234000001")},
      // The ceilings themselves, and a negative price, are stored.
      {"txtPrice", QStringLiteral("99,999,999.99"), false, false, {}, {}},
      {"txtPrice2", QStringLiteral("-12.5"), false, false, {}, {}},
      {"txtPoOrder", QStringLiteral("32767"), false, true, {}, {}},
  };
  // Codes N1, N2, ... give every case its own product, so productByCode finds only the row this
  // case may have stored.
  int n = 0;
  for (const BoxCase& c : cases) {
    const QString code = QStringLiteral("N%1").arg(++n);
    SCOPED_TRACE(code.toStdString() + " " + c.what());
    // Unloading and pumping drops the previous case's window, so each case starts from a freshly
    // loaded editor.
    reg().unloadAll();
    testenv::pump();
    setThai(c.thai);
    auto* f = open<stock::AddF>("Madd", "AddF");
    ASSERT_TRUE(f);
    f->txtBar->setText(code);
    f->txtName->setText(QStringLiteral("Scanned tea"));
    f->ComCate->setCurrentIndex(0);
    f->txtNoun->setText(QStringLiteral("pc"));
    // All four boxes hold a valid 10, so only the box under test can be refused; the refused
    // pastes expect this 10 to stay.
    for (QLineEdit* b : {f->txtPrice, f->txtPrice1, f->txtPrice2, f->txtPoOrder})
      b->setText(QStringLiteral("10"));
    auto* box = f->findChild<QLineEdit*>(QLatin1String(c.box));
    ASSERT_TRUE(box);
    dlg.clear();
    enter(box, c.input, c.paste);
    // A paste is answered as soon as it arrives, so its word is awaited before Insert; an empty
    // kept means the paste went in as it was, e.g. "-7" into txtPrice1 reads "-7".
    if (c.paste) {
      if (!c.pasteWord.isEmpty()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.texts().isEmpty(); }, 5000))
            << "the paste was not told";
      }
      EXPECT_EQ(box->text(), c.kept.isEmpty() ? c.input : c.kept);
    }
    testenv::clickOn(f->cmdAdd);
    const auto row = data::productByCode(code);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.lastMessage().toStdString();
      ASSERT_TRUE(row) << "not stored";
      // The ceiling row's value is written out as a number; every other stored row expects what
      // the box held, parsed, e.g. "-12.5" gives -12.5.
      const double want = c.input == QLatin1String("99,999,999.99")
                              ? 99999999.99
                              : plat::parseNumber(c.kept.isEmpty() ? c.input : c.kept).value();
      // The column of the row that belongs to the box fed; PoOrder is a whole number and is
      // widened to double for the one comparison.
      const double got = QLatin1String(c.box) == QLatin1String("txtPrice")    ? row->Price
                         : QLatin1String(c.box) == QLatin1String("txtPrice1") ? row->Price1
                         : QLatin1String(c.box) == QLatin1String("txtPrice2") ? row->Price2
                                                                              : double(row->PoOrder);
      EXPECT_EQ(plat::toSatang(got), plat::toSatang(want));
    } else {
      // A refused paste is told twice, in order: its word at once, then the save's message from
      // Insert.
      const QStringList told =
          c.pasteWord.isEmpty() ? QStringList{c.message} : QStringList{c.pasteWord, c.message};
      EXPECT_EQ(dlg.texts(), told);
      // The printed price helps find which value got stored when a refusal let a row through.
      EXPECT_FALSE(row) << "stored with " << c.box << " "
                        << plat::plainNumber(row ? row->Price : 0).toStdString();
      // Once the window is gone its boxes are gone too, so the case stops before reading box.
      if (reg().loaded(QStringLiteral("AddF")) != f) {
        ADD_FAILURE() << "the window closed";
        continue;
      }
      // Refused, the box keeps the text and the keyboard, so the clerk can mend it in place.
      EXPECT_EQ(box->text(), c.kept) << "the text is kept for mending";
      EXPECT_EQ(QApplication::focusWidget(), box);
    }
  }
  setThai(false);

  // Saving a product picked from the list: a scan in its re-order point changes nothing.
  data::Conn().exec(
      QStringLiteral("INSERT INTO Product VALUES ('A1', 'Cola', 12, 12, 12, 5, 'C1', 'can', 3)"));
  // The second part edits an existing product: A1 is stored with a re-order point of 3, which must
  // be all the table holds afterwards.
  reg().unloadAll();
  testenv::pump();
  auto* f = open<stock::AddF>("Madd", "AddF");
  ASSERT_TRUE(f);
  // Choosing the second entry and running its click handler fills FGrid with the products the row
  // is picked from.
  f->Comcate2->setCurrentIndex(1);
  f->Comcate2_Click();
  ASSERT_GE(f->FGrid->Rows(), 1);
  // Finds A1's row by its code in column 0; the ASSERT_LT stops the test when A1 is not listed.
  int r = 0;
  while (r < f->FGrid->Rows() && f->FGrid->TextMatrix(r, 0) != QLatin1String("A1")) ++r;
  ASSERT_LT(r, f->FGrid->Rows());
  // The click on the row is sent from outside, as a user makes it, and is what starts editing.
  const QPoint cell =
      f->FGrid->viewport()->mapToGlobal(f->FGrid->visualRect(f->FGrid->model()->index(r, 1)).center());
  xdotool({QStringLiteral("mousemove"), QString::number(cell.x()), QString::number(cell.y()),
           QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->editing(); }, 5000)) << "the row click did not start editing";
  dlg.clear();
  // The scan is typed into the re-order point and Edit clicked: the same ceiling message, the
  // editor still editing, and the stored 3 unchanged.
  enter(f->txtPoOrder, QStringLiteral("8851234000001"), false);
  testenv::clickOn(f->cmdEdit);
  EXPECT_EQ(dlg.texts(), QStringList{QStringLiteral("Point Of Order cannot be more than 32,767")});
  EXPECT_TRUE(f->editing());
  EXPECT_EQ(number(QStringLiteral("SELECT PoOrder FROM Product WHERE PId = 'A1'")), 3);
}

// The roads a paste takes into a box on a desktop, each driven from outside.
enum class Road { CtrlV, ShiftInsert, MenuPaste, MiddleClick };

// Names a road for the trace; the return after the switch is reached only for a value outside the
// four enumerators.
const char* nameOf(Road r) {
  switch (r) {
    case Road::CtrlV:
      return "Ctrl+V";
    case Road::ShiftInsert:
      return "Shift+Insert";
    case Road::MenuPaste:
      return "the right-click Paste";
    case Road::MiddleClick:
      return "a middle click";
  }
  return "";
}

// Pastes text into box by road, the box's text left as it stands (the cursor at its end).
void pasteBy(Road road, QLineEdit* box, const QString& text) {
  // The middle of the box, where the mouse roads click.
  const QPoint at = box->mapToGlobal(box->rect().center());
  const QString x = QString::number(at.x()), y = QString::number(at.y());
  switch (road) {
    // Both key roads paste where the cursor stands; End puts it after the box's text, so the paste
    // is added to it, not put in its place.
    case Road::CtrlV:
    case Road::ShiftInsert:
      QGuiApplication::clipboard()->setText(text);
      testenv::clickOn(box);
      ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
      xdotool({QStringLiteral("key"), QStringLiteral("End")});
      xdotool({QStringLiteral("key"),
               road == Road::CtrlV ? QStringLiteral("ctrl+v") : QStringLiteral("shift+Insert")});
      break;
    // A right click opens the box's own menu; the item is found by its text in English or Thai,
    // and it must be enabled, since a disabled Paste would mean the clipboard text was not seen.
    case Road::MenuPaste: {
      QGuiApplication::clipboard()->setText(text);
      testenv::pump(50);
      xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("3")});
      QMenu* menu = nullptr;
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 5000))
          << "no right-click menu";
      QAction* paste = nullptr;
      for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("&Paste")) || a->text().startsWith(QStringLiteral("วาง")))
          paste = a;
      ASSERT_TRUE(paste) << "no Paste in the menu";
      ASSERT_TRUE(paste->isEnabled());
      testenv::clickAt(menu->mapToGlobal(menu->actionGeometry(paste).center()));
      break;
    }
    // A middle click on X11 pastes the selection, not the clipboard; where no selection exists
    // this road cannot be taken, hence the assert.
    case Road::MiddleClick:
      ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
      QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
      testenv::pump(50);
      xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("2")});
      break;
  }
}

// For each road and language a new product's four boxes are pasted into one at a time: each paste
// is refused and told, the box keeps its 0 selected, and Insert stores nothing.
TEST_F(NumberBoxes, ANewProductsRefusedPasteIsToldOnEveryRoadAndInsertStoresNoZero) {
  data::Conn().exec(QStringLiteral("INSERT INTO Category (CateID, CateName) VALUES ('C1', 'Drinks')"));
  struct Box {
    const char* name;
    QString english;
    QString thai;
  };
  const Box boxes[] = {
      {"txtPrice", kPastePrice.arg(1), QStringLiteral("ราคา 1 รับได้เฉพาะตัวเลข ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
      {"txtPrice1", kPastePrice.arg(2), QStringLiteral("ราคา 2 รับได้เฉพาะตัวเลข ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
      {"txtPrice2", kPastePrice.arg(3), QStringLiteral("ราคา 3 รับได้เฉพาะตัวเลข ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
      {"txtPoOrder", kPasteOrder, QStringLiteral("จุดสั่งซื้อ รับได้เฉพาะตัวเลขจำนวนเต็ม ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
  };
  // None is a number of these boxes: a comma, an exponent, two points, Thai digits, and a trailing
  // newline.
  const QString texts[] = {QStringLiteral("7,5"), QStringLiteral("1e3"), QStringLiteral("1.2.3"),
                           QStringLiteral("๑๒"), QStringLiteral("12\n")};
  // The row count of Product, checked after each refused Insert.
  const auto products = [] { return number(QStringLiteral("SELECT COUNT(*) FROM Product")); };
  // One product code per road and language, N1 to N8.
  int n = 0;
  for (const Road road : {Road::CtrlV, Road::ShiftInsert, Road::MenuPaste, Road::MiddleClick}) {
    for (const bool thai : {false, true}) {
      SCOPED_TRACE(std::string(nameOf(road)) + (thai ? " in Thai" : ""));
      reg().unloadAll();
      testenv::pump();
      setThai(thai);
      auto* f = open<stock::AddF>("Madd", "AddF");
      ASSERT_TRUE(f);
      const QString code = QStringLiteral("N%1").arg(++n);
      f->txtBar->setText(code);
      f->txtName->setText(QStringLiteral("Pasted tea"));
      f->ComCate->setCurrentIndex(0);
      f->txtNoun->setText(QStringLiteral("pc"));
      for (const Box& b : boxes) {
        auto* box = f->findChild<QLineEdit*>(QLatin1String(b.name));
        ASSERT_TRUE(box);
        // A new product's boxes start at 0, the text every refused paste must leave.
        ASSERT_EQ(box->text(), QStringLiteral("0")) << "a new product's box";
        // Thai takes one text a box: the words are the same for every text.
        for (const QString& text : thai ? std::vector<QString>{texts[3]}
                                        : std::vector<QString>(std::begin(texts), std::end(texts))) {
          SCOPED_TRACE(std::string(b.name) + " " + text.toStdString());
          dlg.clear();
          // pasteBy's asserts only return from pasteBy, so its fatal failures are caught here and
          // end the test.
          ASSERT_NO_FATAL_FAILURE(pasteBy(road, box, text));
          ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.texts().isEmpty(); }, 5000))
              << "the paste was not told";
          // A further 100 ms lets a second message show, which the check of exactly one text would
          // catch.
          testenv::pump(100);
          EXPECT_EQ(dlg.texts(), QStringList{thai ? b.thai : b.english});
          EXPECT_EQ(box->text(), QStringLiteral("0"));
          EXPECT_EQ(box->selectedText(), QStringLiteral("0")) << "the text is selected for mending";
          EXPECT_EQ(QApplication::focusWidget(), box);
        }
        // Insert does not store the 0 the paste was meant to replace.
        dlg.clear();
        // With this box still at its refused 0, Insert is refused with one message and nothing
        // stored, and the keyboard goes back to the box.
        testenv::clickOn(f->cmdAdd);
        EXPECT_EQ(dlg.texts().size(), 1) << dlg.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(products(), 0) << "stored after a refused paste";
        EXPECT_EQ(QApplication::focusWidget(), box);
        // Typed, the box takes its number again: the next box is the one refused.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        xdotool({QStringLiteral("type"), QStringLiteral("--"), QStringLiteral("5")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == QLatin1String("5"); }, 5000));
      }
      setThai(false);
    }
  }
  // Every Insert cleared dlg first and the retyping adds no message, so only the last refusal
  // remains.
  EXPECT_EQ(dlg.texts().size(), 1);  // the last Insert's word

  // Keys the filter drops are dropped without a word, and what they leave is stored.
  reg().unloadAll();
  testenv::pump();
  // A fresh product K1 whose boxes are typed into, not pasted.
  auto* f = open<stock::AddF>("Madd", "AddF");
  ASSERT_TRUE(f);
  f->txtBar->setText(QStringLiteral("K1"));
  f->txtName->setText(QStringLiteral("Typed tea"));
  f->ComCate->setCurrentIndex(0);
  f->txtNoun->setText(QStringLiteral("pc"));
  dlg.clear();
  // The key filter drops keys silently: "7,5" leaves "75", "1e3" leaves "13", and in the
  // whole-number box "1.2a" leaves "12".
  for (const auto& [box, keys, left] :
       {std::tuple{f->txtPrice, "7,5", "75"}, std::tuple{f->txtPrice1, "1e3", "13"},
        std::tuple{f->txtPoOrder, "1.2a", "12"}}) {
    testenv::clickOn(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("--"),
             QString::fromLatin1(keys)});
    // The last key's effect: every earlier key was handled by then, and any word with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == QLatin1String(left); }, 5000)) << keys;
  }
  // The extra pump gives any late message a chance to show before the empty check.
  testenv::pump(100);
  EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.texts().join(QStringLiteral(" | ")).toStdString();
  testenv::clickOn(f->cmdAdd);
  EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.texts().join(QStringLiteral(" | ")).toStdString();
  const auto row = data::productByCode(QStringLiteral("K1"));
  ASSERT_TRUE(row) << "not stored";
  // Insert stores the text the filter left: 75, 13 and 12.
  EXPECT_EQ(row->Price, 75);
  EXPECT_EQ(row->Price1, 13);
  EXPECT_EQ(row->PoOrder, 12);
}

// A typed price past the ceiling in the purchase-price editor is refused and no lot changes; a
// paste that is no number is told and the box keeps its price; the ceiling itself is saved into
// every lot.
TEST_F(NumberBoxes, ThePurchasePriceEditorRewritesNoLotWithAScan) {
  data::Conn().exec(QStringLiteral("INSERT INTO Category (CateID, CateName) VALUES ('C1', 'Drinks')"));
  data::Conn().exec(
      QStringLiteral("INSERT INTO Product VALUES ('100', 'Tea', 30, 30, 30, 10, 'C1', 'pc', 0)"));
  // Two March lots of Tea, bought at 12 and then at 15.
  for (const auto& [date, price] : {std::pair{"2024-03-01", 12.0}, std::pair{"2024-03-05", 15.0}})
    data::Conn().exec(
        QStringLiteral("INSERT INTO Buy (PId, BuyDate, BuyTime, BQuantity, BPrice, BuyId, RemainQ, "
                       "SupplierID) VALUES ('100', ?, '09:00:00', 10, ?, '1', 10, 'S1')"),
        {QString::fromLatin1(date), price});
  // A sale of Tea in March; openEditor needs the analysis to list exactly one row.
  data::Conn().exec(QStringLiteral(
      "INSERT INTO Sell (PID, SellTime, SellDate, SQuantity, SPrice, Comment, Employee, Recieve) "
      "VALUES ('100', '10:00:00', '2024-03-10', 1, 30, 1, 'Admin', 0)"));
  // The lot prices in date order, e.g. {"12", "15"} before any save.
  const auto lots = [] {
    QStringList out;
    const auto rows = data::Conn().query(QStringLiteral("SELECT BPrice FROM Buy ORDER BY BuyDate"));
    for (const auto& row : rows.rows()) out << plat::plainNumber(row.at(0).toDouble());
    return out;
  };
  const auto editor = [] {
    return qobject_cast<reports::PriceForm*>(reg().loaded(QStringLiteral("PriceForm")));
  };
  // The analysis of March for Drinks, and the editor opened by a click on Tea's row.
  const auto openEditor = [&]() -> reports::PriceForm* {
    reg().unloadAll();
    testenv::pump();
    auto* a = open<reports::AnalyzeForm>("MAnalyze", "AnalyzeForm");
    if (!a) return nullptr;
    a->DTPDate1->setDate(QDate(2024, 3, 1));
    a->DTPDate2->setDate(QDate(2024, 3, 31));
    a->LstCate->item(0)->setSelected(true);
    a->cmdSh_Click();
    if (a->FGrid->Rows() != 1) return nullptr;
    const QPoint cell =
        a->FGrid->viewport()->mapToGlobal(a->FGrid->visualRect(a->FGrid->model()->index(0, 1)).center());
    // The pause lets the grid settle where it is drawn before the click is sent from outside at
    // the mapped point.
    testenv::pump(200);
    xdotool({QStringLiteral("mousemove"), QString::number(cell.x()), QString::number(cell.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    if (!QTest::qWaitFor([&] { return editor() != nullptr; }, 5000)) return nullptr;
    // The editor is returned only once its window is active, so the keys sent next go to it.
    return QTest::qWaitForWindowActive(editor(), 5000) ? editor() : nullptr;
  };

  // Paste rows have no message: no save is tried after them, and the loop moves on once the paste
  // has been checked.
  const BoxCase cases[] = {
      {"txtPrice", QStringLiteral("8851234000001"), false, false, QStringLiteral("Price") + kMoneyEn,
       QStringLiteral("8851234000001")},
      {"txtPrice", QStringLiteral("100000000.00"), false, false, QStringLiteral("Price") + kMoneyEn,
       QStringLiteral("100000000.00")},
      {"txtPrice", QStringLiteral("8851234000001"), false, true, QStringLiteral("ราคา") + kMoneyTh,
       QStringLiteral("8851234000001")},
      // A paste that is no number never reaches the box and is told: it keeps the price it showed.
      {"txtPrice", QStringLiteral("7,5"), true, false, {}, QStringLiteral("15"), kPasteEditor},
      {"txtPrice", QStringLiteral("-7"), true, false, {}, QStringLiteral("15"), kPasteEditor},
      {"txtPrice",
       QStringLiteral("1e3"),
       true,
       true,
       {},
       QStringLiteral("15"),
       QStringLiteral("ราคา รับได้เฉพาะตัวเลข ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what());
    setThai(c.thai);
    reports::PriceForm* e = openEditor();
    ASSERT_TRUE(e);
    // The editor opens showing 15, the later lot's price, not 12.
    ASSERT_EQ(e->txtPrice->text(), QStringLiteral("15"));
    dlg.clear();
    // A typed input ends with Enter, which saves; a paste sends no Enter, so only the paste's own
    // handling runs.
    enter(e->txtPrice, c.input, c.paste);
    if (c.paste) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.texts().isEmpty(); }, 5000)) << "the paste was not told";
      EXPECT_EQ(dlg.texts(), QStringList{c.pasteWord});
      EXPECT_EQ(e->txtPrice->text(), c.kept);
      EXPECT_EQ(e->txtPrice->selectedText(), c.kept) << "the text is selected for mending";
      continue;
    }
    // A typed price past the ceiling is refused with its message, the editor stays open with the
    // text, and both lots keep 12 and 15.
    EXPECT_EQ(dlg.texts(), QStringList{c.message});
    if (editor() != e) {
      ADD_FAILURE() << "the editor closed";
      continue;
    }
    EXPECT_EQ(e->txtPrice->text(), c.kept);
    EXPECT_EQ(lots(), QStringList({"12", "15"}));
  }
  setThai(false);

  // The ceiling itself is a price: every lot of the product takes it.
  reports::PriceForm* e = openEditor();
  ASSERT_TRUE(e);
  dlg.clear();
  // Typed with Enter, so the save runs and closes the editor without a message.
  enter(e->txtPrice, QStringLiteral("99999999.99"), false);
  EXPECT_TRUE(dlg.texts().isEmpty()) << dlg.lastMessage().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }, 5000)) << "Save left the editor open";
  EXPECT_EQ(lots(), QStringList({"99999999.99", "99999999.99"}));
}

// Each case feeds one options box and clicks OK, answering No to a restart; afterwards every
// setting but the language must equal what was there before. The last part saves the VAT ceiling
// with a restart and reads the written file.
TEST_F(NumberBoxes, TheOptionsWindowWritesNoScannedRateAndTakesNoPasteThatIsNoNumber) {
  // The snapshot each case's settings are compared with; the test expects a VAT rate of 7 going
  // in.
  const shell::ShopSettings before = shell::settings();
  ASSERT_EQ(before.VatRate, 7);
  // The texts the boxes show before a case: a refused paste must leave exactly these.
  const QString vatBox = QString::number(before.VatRate);
  const QString reportFont = before.ReportFontSize.toText();
  const QString billFont = QString::number(before.BillFontSize);
  const QString vatWord =
      QStringLiteral("Tax Value (%) takes a number only: the pasted text was not put in.");
  const QString reportWord =
      QStringLiteral("Font Size of Report takes a whole number only: the pasted text was not put in.");
  const QString billWord =
      QStringLiteral("Font Size of Bill takes a whole number only: the pasted text was not put in.");
  // Typed rows past a ceiling are refused by OK; paste rows are told at once and leave the box as
  // it was, so OK has nothing new to store.
  const BoxCase cases[] = {
      {"txtTaxVal", QStringLiteral("8851234000001"), false, false,
       QStringLiteral("Tax Value (%) cannot be more than 100"), QStringLiteral("8851234000001")},
      {"txtTaxVal", QStringLiteral("101"), false, false,
       QStringLiteral("Tax Value (%) cannot be more than 100"), QStringLiteral("101")},
      {"txtTaxVal", QStringLiteral("101"), false, true, QStringLiteral("ภาษี ต้องไม่เกิน 100"),
       QStringLiteral("101")},
      {"txtFntBill", QStringLiteral("8851234000001"), false, false,
       QStringLiteral("Font Size of Bill: please type a whole number from 1 to 72."),
       QStringLiteral("8851234000001")},
      {"txtFontSize", QStringLiteral("8851234000001"), false, false,
       QStringLiteral("Font Size of Report: please type a whole number from 1 to 72."),
       QStringLiteral("8851234000001")},
      // Pastes that are no number of the box's kind are told and leave the box as it was, so OK
      // stores nothing.
      {"txtTaxVal", QStringLiteral("7,5"), true, false, {}, vatBox, vatWord},
      {"txtTaxVal", QStringLiteral("-7"), true, false, {}, vatBox, vatWord},
      {"txtTaxVal", QStringLiteral("1e3"), true, false, {}, vatBox, vatWord},
      {"txtTaxVal", QStringLiteral("7..5"), true, false, {}, vatBox, vatWord},
      {"txtTaxVal",
       QStringLiteral("7,5"),
       true,
       true,
       {},
       vatBox,
       QStringLiteral("ภาษี รับได้เฉพาะตัวเลข ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
      {"txtFontSize", QStringLiteral("7,5"), true, false, {}, reportFont, reportWord},
      {"txtFontSize", QStringLiteral("-7"), true, false, {}, reportFont, reportWord},
      {"txtFntBill", QStringLiteral("1e3"), true, false, {}, billFont, billWord},
      {"txtFntBill", QStringLiteral("1.5"), true, false, {}, billFont, billWord},
      {"txtFntBill",
       QStringLiteral("1.5"),
       true,
       true,
       {},
       billFont,
       QStringLiteral("ขนาดอักษรบิล รับได้เฉพาะตัวเลขจำนวนเต็ม ข้อความที่วางจึงไม่ได้ใส่ลงไป")},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what());
    reg().unloadAll();
    testenv::pump();
    setThai(c.thai);
    auto* f = open<shell::OptionF>("Setting", "OptionF");
    ASSERT_TRUE(f);
    // The options window gives its boxes by name through control(); a disabled box could take no
    // keys from outside.
    auto* box = qobject_cast<QLineEdit*>(f->control(QLatin1String(c.box)));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isEnabled());
    dlg.clear();
    enter(box, c.input, c.paste);
    // A paste row's word comes at once, with the old text selected for mending.
    if (!c.pasteWord.isEmpty()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.texts().isEmpty(); }, 5000)) << "the paste was not told";
      EXPECT_EQ(dlg.texts(), QStringList{c.pasteWord});
      EXPECT_EQ(box->selectedText(), c.kept) << "the text is selected for mending";
    }
    EXPECT_EQ(box->text(), c.kept);
    dlg.clear();
    // Should OK ask about a restart, the scripted No keeps the program running.
    dlg.answerYes(false);  // no restart
    testenv::clickOn(f->OKButton);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(dlg.texts(), QStringList{c.message});
      if (reg().loaded(QStringLiteral("OptionF")) != f) {
        ADD_FAILURE() << "the window closed";
        continue;
      }
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text(), c.kept) << "the text is kept for mending";
      // OK stopped at the refusal before any restart question, so the unused scripted answer is
      // dropped.
      dlg.yesNo.clear();
    }
    // The language was changed by the test, not by OK, so it is set back before the whole settings
    // are compared.
    shell::ShopSettings now = shell::settings();
    now.LangThai = before.LangThai;
    EXPECT_TRUE(now == before) << "VAT " << now.VatRate << ", bill font " << now.BillFontSize
                               << ", report font " << now.ReportFontSize.toText().toStdString();
  }
  setThai(false);

  // The ceiling itself is a rate; OK with a restart writes it, and nothing refused, to the file.
  reg().unloadAll();
  testenv::pump();
  auto* f = open<shell::OptionF>("Setting", "OptionF");
  ASSERT_TRUE(f);
  // The ceiling 100 typed with Enter; OK with a Yes to the restart question writes the settings
  // and ends the program.
  enter(f->txtTaxVal, QStringLiteral("100"), false);
  dlg.clear();
  dlg.answerYes(true);
  testenv::clickOn(f->OKButton);
  EXPECT_EQ(dlg.texts(), QStringList{QStringLiteral("To use this setting you must restart your program")});
  // The program ending is seen as the main window no longer visible.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000)) << "the program did not end";
  shell::ShopSettings written;
  QString error;
  // The file is read back as written: VAT 100, and both font sizes as they were before, since
  // nothing refused was written.
  ASSERT_TRUE(shell::readSettings26(written, &error)) << error.toStdString();
  EXPECT_EQ(written.VatRate, 100);
  EXPECT_EQ(written.BillFontSize, before.BillFontSize);
  EXPECT_EQ(written.ReportFontSize.toText(), reportFont);
}

}  // namespace
