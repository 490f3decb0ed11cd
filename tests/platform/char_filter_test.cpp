/*
 * Exercises the character filter for line edits. CharFilter::check gives a QValidator verdict on a
 * whole text under a set of allowed characters and a TextShape, and a CharFilter object's validate
 * must agree with it. filterChars puts the rule on a QLineEdit so that a paste breaking it is
 * refused whole. The refusal is told once through the scripted dialogs, naming the box in English
 * or Thai, and pasteRefused reports it until a typed change or forgetRefusedPaste clears it.
 * keyPasses covers single key codes.
 */
#include "platform/char_filter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "platform/qt_texts.h"
#include "support/scripted_dialogs.h"

using plat::CharFilter;
using plat::TextShape;

namespace {

const QString kDigits = QStringLiteral("0123456789");
const QString kDecimal = QStringLiteral("0123456789.");
const QString kSigned = QStringLiteral("0123456789.-");

// Under Any the empty text is Acceptable, but under Number and SignedNumber an unfinished number
// such as the empty text, "." or "-" is Intermediate, which a box lets stand while typing goes on.
TEST(CharFilter, VerdictOnAWholeText) {
  struct {
    const QString& allowed;
    TextShape shape;
    const char* text;
    QValidator::State want;
  } cases[] = {
      // Any mix of the set: the empty text too, the order and count of characters free.
      {kDigits, TextShape::Any, "", QValidator::Acceptable},
      {kDigits, TextShape::Any, "0070", QValidator::Acceptable},
      {kDecimal, TextShape::Any, "1..2.", QValidator::Acceptable},
      {kDigits, TextShape::Any, "12a", QValidator::Invalid},
      {kDigits, TextShape::Any, "-3", QValidator::Invalid},
      // A number: one point at most, and a digit before it counts as typed.
      {kDigits, TextShape::Number, "", QValidator::Intermediate},
      {kDigits, TextShape::Number, "007", QValidator::Acceptable},
      {kDigits, TextShape::Number, "1.5", QValidator::Invalid},  // no point in a whole number
      {kDecimal, TextShape::Number, ".", QValidator::Intermediate},
      {kDecimal, TextShape::Number, ".5", QValidator::Acceptable},
      {kDecimal, TextShape::Number, "12.", QValidator::Acceptable},
      {kDecimal, TextShape::Number, "1.2.3", QValidator::Invalid},
      {kDecimal, TextShape::Number, "..", QValidator::Invalid},
      {kDecimal, TextShape::Number, "12abc", QValidator::Invalid},
      {kDecimal, TextShape::Number, " 1", QValidator::Invalid},
      // A signed number: one "-", first, before a number.
      {kSigned, TextShape::SignedNumber, "-", QValidator::Intermediate},
      {kSigned, TextShape::SignedNumber, "-.", QValidator::Intermediate},
      {kSigned, TextShape::SignedNumber, "-7", QValidator::Acceptable},
      {kSigned, TextShape::SignedNumber, "-12.5", QValidator::Acceptable},
      {kSigned, TextShape::SignedNumber, "12.5", QValidator::Acceptable},
      {kSigned, TextShape::SignedNumber, "7-", QValidator::Invalid},
      {kSigned, TextShape::SignedNumber, "--7", QValidator::Invalid},
      {kSigned, TextShape::SignedNumber, "-1.2.3", QValidator::Invalid},
      {kSigned, TextShape::SignedNumber, "7,5", QValidator::Invalid},
      {kSigned, TextShape::SignedNumber, "1e3", QValidator::Invalid},
      {kDecimal, TextShape::SignedNumber, "-7", QValidator::Invalid},  // no "-" in the set
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QString text = QString::fromLatin1(c.text);
    // validate takes the cursor position by reference, so it needs a variable even though the
    // position is never checked.
    int pos = 0;
    EXPECT_EQ(CharFilter::check(text, c.allowed, c.shape), c.want);
    EXPECT_EQ(CharFilter(c.allowed, nullptr, c.shape).validate(text, pos), c.want);
  }
}

TEST(CharFilter, APasteOutsideTheRuleIsRefusedWhole) {
  QLineEdit any;
  plat::filterChars(&any, kDigits, TextShape::Any, {});
  any.insert(QStringLiteral("12a"));
  // Inserting "12a" would make the text Invalid, so none of it is kept, not even the digits.
  EXPECT_EQ(any.text(), "");
  any.insert(QStringLiteral("12"));
  EXPECT_EQ(any.text(), "12");

  QLineEdit number;
  plat::filterChars(&number, kDecimal, TextShape::Number, {});
  number.insert(QStringLiteral("."));
  EXPECT_EQ(number.text(), ".") << "a number on its way is taken";
  number.insert(QStringLiteral("5."));
  // ".5." would hold two points, an Invalid number, so the box keeps ".".
  EXPECT_EQ(number.text(), ".") << "a second point is not";
  number.insert(QStringLiteral("25"));
  EXPECT_EQ(number.text(), ".25");
}

// The roads a paste takes into a box, as the box's own events; the middle button's paste of the
// selection needs a desktop's clipboard and is driven from outside in the end-to-end tests.
enum class Road { CtrlV, ShiftInsert, MenuPaste, Drop };

void pasteBy(Road road, QLineEdit* box, const QString& text) {
  // The clipboard is filled first for the three roads that read it; the drop carries its own text
  // in QMimeData.
  QApplication::clipboard()->setText(text);
  switch (road) {
    case Road::CtrlV:
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      break;
    case Road::ShiftInsert:
      QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case Road::MenuPaste: {
      QContextMenuEvent e(QContextMenuEvent::Mouse, box->rect().center(),
                          box->mapToGlobal(box->rect().center()));
      QApplication::sendEvent(box, &e);
      QMenu* menu = nullptr;
      // The right-click menu is a child of the box, made by the context-menu event; the visible
      // one is the menu just opened.
      for (QMenu* m : box->findChildren<QMenu*>())
        if (m->isVisible()) menu = m;
      ASSERT_TRUE(menu) << "no right-click menu";
      QAction* paste = nullptr;
      for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("&Paste"))) paste = a;
      ASSERT_TRUE(paste) << "no Paste in the menu";
      paste->trigger();
      menu->close();
      break;
    }
    case Road::Drop: {
      QMimeData data;
      data.setText(text);
      // A drop lands where a drag entered.
      QDragEnterEvent enter(QPoint(box->width() - 2, box->height() / 2), Qt::CopyAction, &data,
                            Qt::LeftButton, Qt::NoModifier);
      // Both events land two pixels from the right edge, after the text, so a drop of "2.5" into
      // "1" gives "12.5", as a paste at the end would.
      QApplication::sendEvent(box, &enter);
      QDropEvent e(QPointF(box->width() - 2, box->height() / 2), Qt::CopyAction, &data, Qt::LeftButton,
                   Qt::NoModifier);
      QApplication::sendEvent(box, &e);
      break;
    }
  }
  QTest::qWait(20);  // the word comes once the event is over
}

TEST(CharFilter, ARefusedPasteIsToldOnEveryRoadNamingTheBoxAndATypedKeyIsNot) {
  plat::ScriptedDialogs dlg;
  QWidget window;
  QLineEdit box(&window);
  // The box's name comes in English and Thai; the message names the box in the language in use.
  plat::filterChars(&box, kDigits, TextShape::Number,
                    {QStringLiteral("Point Of Order"), QStringLiteral("จุดสั่งซื้อ")});
  QLineEdit price(&window);
  price.move(0, 40);
  plat::filterChars(&price, kSigned, TextShape::SignedNumber,
                    {QStringLiteral("Price 1"), QStringLiteral("ราคา 1")});
  window.show();
  // A Number shape over digits alone is told as taking a whole number; a SignedNumber shape is
  // told as taking a number.
  const QString wholeEn =
      QStringLiteral("Point Of Order takes a whole number only: the pasted text was not put in.");
  const QString priceEn = QStringLiteral("Price 1 takes a number only: the pasted text was not put in.");
  for (const Road road : {Road::CtrlV, Road::ShiftInsert, Road::MenuPaste, Road::Drop}) {
    // Each text breaks both rules: a comma, an exponent, two points, Thai digits and a trailing
    // newline fall outside the set or the shape.
    for (const QString& text : {QStringLiteral("7,5"), QStringLiteral("1e3"), QStringLiteral("1.2.3"),
                                QStringLiteral("๑๒"), QStringLiteral("12\n")}) {
      for (QLineEdit* b : {&box, &price}) {
        SCOPED_TRACE(testing::Message() << "road " << int(road) << ", " << text.toStdString() << " into "
                                        << (b == &box ? "the whole number" : "the price"));
        // Each try starts from "0" with the cursor at its end, so a refusal shows as the text left
        // unchanged.
        b->setText(QStringLiteral("0"));
        b->setCursorPosition(1);
        dlg.clear();
        pasteBy(road, b, text);
        EXPECT_EQ(dlg.texts(), QStringList{b == &box ? wholeEn : priceEn});
        EXPECT_EQ(b->text(), QStringLiteral("0"));
        EXPECT_EQ(b->selectedText(), QStringLiteral("0")) << "the text is selected for mending";
        EXPECT_TRUE(plat::pasteRefused(b));
      }
    }
    // A paste the box takes is not told, and a box that took one has no refused paste.
    price.setText(QStringLiteral("1"));
    price.setCursorPosition(1);
    dlg.clear();
    // "1" with "2.5" appended gives "12.5", an Acceptable signed number.
    pasteBy(road, &price, QStringLiteral("2.5"));
    EXPECT_TRUE(dlg.texts().isEmpty()) << int(road);
    EXPECT_EQ(price.text(), QStringLiteral("12.5")) << int(road);
    EXPECT_FALSE(plat::pasteRefused(&price));
  }

  // Keys the filter drops are dropped without a word; a typed change forgets the refused paste.
  box.setText(QStringLiteral("0"));
  pasteBy(Road::CtrlV, &box, QStringLiteral("7,5"));
  ASSERT_TRUE(plat::pasteRefused(&box));
  dlg.clear();
  box.setFocus();
  box.setCursorPosition(1);
  // Only "5" is in the digits set: the letter keys, comma, point and minus are dropped as keys,
  // leaving "05", and the typed change clears the refused paste.
  QTest::keyClicks(&box, QStringLiteral("a,.-e5"));
  QTest::qWait(20);
  EXPECT_TRUE(dlg.texts().isEmpty());
  EXPECT_EQ(box.text(), QStringLiteral("05"));
  EXPECT_FALSE(plat::pasteRefused(&box));
  // A refused paste of "x" sets the mark again, then forgetRefusedPaste clears it without any
  // typing.
  pasteBy(Road::CtrlV, &box, QStringLiteral("x"));
  plat::forgetRefusedPaste(&box);
  EXPECT_FALSE(plat::pasteRefused(&box));

  // In Thai.
  plat::installQtTexts([] { return true; });
  dlg.clear();
  pasteBy(Road::CtrlV, &price, QStringLiteral("7,5"));
  EXPECT_EQ(dlg.texts(), QStringList{QStringLiteral("ราคา 1 รับได้เฉพาะตัวเลข ข้อความที่วางจึงไม่ได้ใส่ลงไป")});
  dlg.clear();
  pasteBy(Road::CtrlV, &box, QStringLiteral("7,5"));
  EXPECT_EQ(dlg.texts(), QStringList{QStringLiteral("จุดสั่งซื้อ รับได้เฉพาะตัวเลขจำนวนเต็ม ข้อความที่วางจึงไม่ได้ใส่ลงไป")});
  plat::installQtTexts({});
}

TEST(CharFilter, KeysPassingAKeyProcedure) {
  // These four control codes pass even though the digits set holds no control characters.
  for (const int control : {8, 13, 26, 0}) EXPECT_TRUE(plat::keyPasses(control, kDigits)) << control;
  EXPECT_FALSE(plat::keyPasses(27, kDigits)) << "Escape is no control code that passes";
  // A printable key passes only when it is in the set; 0x0E01, a Thai letter, is in neither set.
  EXPECT_TRUE(plat::keyPasses('7', kDigits));
  EXPECT_FALSE(plat::keyPasses('.', kDigits));
  EXPECT_TRUE(plat::keyPasses('.', kDecimal));
  EXPECT_FALSE(plat::keyPasses(0x0E01, kDecimal));
}

}  // namespace
