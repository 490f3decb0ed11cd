/*
 * Builds a record window for one partner table from a RecordLayout and moves data between its
 * boxes and a row snapshot. controlRows turns the layout into control rows, which the constructor
 * builds, binds to members and wires to the click handlers. Form_Load reads the table into rs_ and
 * shows the first row through QueryTxt, and the navigation buttons move that cursor and show the
 * row again. Insert, Update and Delete send recordValues to the data layer, then reread refreshes
 * rs_. Find fills findList_ with matching ids that locate then seeks in rs_.
 */
#include "partners/record_form.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

#include "data/db.h"
#include "data/tell_failure.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/units.h"
#include "shell/column_box.h"
#include "shell/lang.h"

namespace partners {

// The box is always 2500 by 315 and starts hidden with a single blank. Its label sits 1440 to the
// left and 60 lower, but never left of 120: left 3000 and top 500 put the label at (1560, 560),
// while left 1000 puts it at x 120.
BoxSpec carriedBox(const char* box, const char* column, const char* label, const char* english,
                   const char* thai, int left, int top) {
  return BoxSpec{box,
                 column,
                 label,
                 english,
                 QString::fromUtf8(thai),
                 QRect(left, top, 2500, 315),
                 QPoint(qMax(120, left - 1440), top + 60),
                 false,
                 QStringLiteral(" ")};
}

namespace {
// Every box gets this height whatever height its BoxSpec rect has; labels are 60 shorter, so 255.
constexpr int kBoxHeight = 315;
constexpr int kLabelWidth = 1800;

// The window's controls: the navigation and search frame, the command frame, the record's labels
// and boxes (boxes below Frame1's height are clipped by it: they carry their columns unseen), the
// message frame, then the window's own.
QVector<plat::ui::Control> controlRows(const RecordLayout& l) {
  using K = plat::ui::Kind;
  QVector<plat::ui::Control> v = {
      {"Frame2", K::Frame, l.frame2},
      // By design: the pictures' tips are Thai in both languages.
      {"cmdFirst", K::PictureButton, {480, 240, 975, 495}, "ระเบียนแรก", "ระเบียนแรก", "Frame2"},
      {"cmdBack", K::PictureButton, {1560, 240, 975, 495}, "ระเบียนก่อน", "ระเบียนก่อน", "Frame2"},
      {"cmdNext", K::PictureButton, {2640, 240, 975, 495}, "ระเบียนถัดไป", "ระเบียนถัดไป", "Frame2"},
      {"cmdLast", K::PictureButton, {3720, 240, 855, 495}, "ระเบียนสุดท้าย", "ระเบียนสุดท้าย", "Frame2"},
      {"txtFind", K::Box, {480, 840, 1935, 495}, "", "", "Frame2"},
      {"cmdFind", K::PictureButton, {2520, 840, 735, 495}, "ค้นหา", "ค้นหา", "Frame2"},
      {"cmdFnext", K::Button, {3360, 840, 1215, 495}, "Find Next", "ค้นหาต่อ", "Frame2"},
      {"Frame3", K::Frame, l.frame3},
      {"cmdInsert", K::Button, {240, 600, 975, 495}, "Insert", "เพิ่ม", "Frame3"},
      {"cmdUpdate", K::Button, {1320, 600, 975, 495}, "Update", "แก้ไข", "Frame3"},
      {"cmdDel", K::Button, {2400, 600, 975, 495}, "Delete", "ลบ", "Frame3"},
      {"cmdNew", K::Button, {3480, 600, 975, 495}, "New", "เริ่มใหม่", "Frame3"},
      {"cmdClose", K::Button, {4560, 600, 975, 495}, "Close", "ปิด", "Frame3"},
      {"Frame1", K::Frame, l.frame1},
  };
  // One size serves every label, both the boxes' labels and extraLabels: 1800 by 255.
  const QSize labelSize(kLabelWidth, kBoxHeight - 60);
  for (const BoxSpec& s : l.boxes) {
    // A BoxSpec with an empty label name gets no label control, only its box.
    if (!s.label.isEmpty())
      v.push_back({s.label, K::Label, QRect(s.labelPos, labelSize), s.english, s.thai, "Frame1"});
    v.push_back({s.box, K::Box, QRect(s.rect.topLeft(), QSize(s.rect.width(), kBoxHeight)), s.designText, "",
                 "Frame1"});
  }
  for (const LabelSpec& s : l.extraLabels)
    v.push_back({s.label, K::Label, QRect(s.pos, labelSize), s.english, s.thai, "Frame1"});
  v.push_back({"Frame4", K::Frame, l.frame4});
  // The message label leaves the same margin at each side: a Frame4 width of 9000 with msgPos.x
  // 120 gives a width of 8760.
  v.push_back({"lblMsg", K::Label, QRect(l.msgPos, QSize(l.frame4.width() - 2 * l.msgPos.x(), 315)), "", "",
               "Frame4"});
  // Controls a layout adds go last, after every standard control.
  v += l.extraControls;
  return v;
}

// The id box takes digits and the control keys (Backspace, Enter, the clipboard shortcuts).
bool idKeyDiscarded(const QKeyEvent* e) {
  const int c = plat::keyAsciiOf(e);
  if (c < 0 || c <= 26) return false;  // arrows, Home, End, Delete, shortcuts, control keys
  // For example, '7' gets through, while 'a' (97) and a space (32) are dropped.
  return !(c >= '0' && c <= '9');
}
}  // namespace

RecordForm::RecordForm(const RecordLayout& layout, QWidget* parent) : plat::Form(parent), layout_(layout) {
  setFont(plat::captionFont());
  setWindowTitle(layout_.englishCaption);

  controls_.build(this, controlRows(layout_));
  Frame1 = control<QGroupBox>("Frame1");
  Frame2 = control<QGroupBox>("Frame2");
  Frame3 = control<QGroupBox>("Frame3");
  Frame4 = control<QGroupBox>("Frame4");
  cmdFirst = control<QPushButton>("cmdFirst");
  cmdBack = control<QPushButton>("cmdBack");
  cmdNext = control<QPushButton>("cmdNext");
  cmdLast = control<QPushButton>("cmdLast");
  txtFind = control<QLineEdit>("txtFind");
  cmdFind = control<QPushButton>("cmdFind");
  cmdFnext = control<QPushButton>("cmdFnext");
  cmdInsert = control<QPushButton>("cmdInsert");
  cmdUpdate = control<QPushButton>("cmdUpdate");
  cmdDel = control<QPushButton>("cmdDel");
  cmdNew = control<QPushButton>("cmdNew");
  cmdClose = control<QPushButton>("cmdClose");
  lblMsg = control<QLabel>("lblMsg");
  plat::ui::setPicture(cmdFirst, QStyle::SP_MediaSkipBackward);
  plat::ui::setPicture(cmdBack, QStyle::SP_MediaSeekBackward);
  plat::ui::setPicture(cmdNext, QStyle::SP_MediaSeekForward);
  plat::ui::setPicture(cmdLast, QStyle::SP_MediaSkipForward);
  plat::ui::setPicture(cmdFind, QStyle::SP_FileDialogContentsView);
  // Every box gets this form as its event filter, for the id key filter and the Enter chain. A box
  // that is not shown gets no focus, so Tab and clicks pass it by.
  for (const BoxSpec& s : layout_.boxes) {
    QLineEdit* b = box(s.box);
    if (!s.shown) b->setFocusPolicy(Qt::NoFocus);
    b->installEventFilter(this);
    shell::fitBoxToColumn(b, layout_.table->table, s.column);
  }

  connect(cmdFirst, &QPushButton::clicked, this, &RecordForm::cmdFirst_Click);
  connect(cmdBack, &QPushButton::clicked, this, &RecordForm::cmdBack_Click);
  connect(cmdNext, &QPushButton::clicked, this, &RecordForm::cmdNext_Click);
  connect(cmdLast, &QPushButton::clicked, this, &RecordForm::cmdLast_Click);
  connect(cmdFind, &QPushButton::clicked, this, &RecordForm::cmdFind_Click);
  connect(cmdFnext, &QPushButton::clicked, this, &RecordForm::cmdFnext_Click);
  connect(cmdInsert, &QPushButton::clicked, this, &RecordForm::cmdInsert_Click);
  connect(cmdUpdate, &QPushButton::clicked, this, &RecordForm::cmdUpdate_Click);
  connect(cmdDel, &QPushButton::clicked, this, &RecordForm::cmdDel_Click);
  connect(cmdNew, &QPushButton::clicked, this, &RecordForm::cmdNew_Click);
  connect(cmdClose, &QPushButton::clicked, this, &RecordForm::cmdClose_Click);
}

QLineEdit* RecordForm::box(const QString& name) const { return controls_.get<QLineEdit>(name); }
QLabel* RecordForm::label(const QString& name) const { return controls_.get<QLabel>(name); }

QSize RecordForm::sizeHint() const {
  // The designed window size less its frame and caption bar.
  const QSize client = clientTwips({layout_.width, layout_.height});
  return QSize(plat::twipsToPx(client.width()), plat::twipsToPx(client.height()));
}

QRect RecordForm::designGeometry() const { return {0, 0, layout_.width, layout_.height}; }

void RecordForm::Form_Load() {
  resize(sizeHint());
  if (shell::thai()) setWindowTitle(layout_.thaiCaption);
  controls_.setLanguage(shell::lang());
  // Tab from the last stop comes round to the first.
  controls_.setTabOrder(layout_.tabOrder, true);
  // If the read fails, loading stops here and the boxes keep their design texts.
  if (!data::tellOnFailure([&] { rs_ = data::partnerRows(*layout_.table); })) return;
  // An empty table leaves the design texts in the boxes.
  if (!rs_.empty()) {
    rs_.moveFirst();
    QueryTxt();
  }
}

void RecordForm::tell(const QString& text) { plat::dialogs().message(text, QString()); }

void RecordForm::QueryTxt() {
  // With the cursor before the first or after the last row there is no row to show, so the boxes
  // stay as they are.
  if (rs_.eof() || rs_.bof()) return;
  bool first = true;
  for (const BoxSpec& s : layout_.boxes) {
    // The id as stored; one blank stands for a column without a value.
    const QString v = first || !rs_.isNull(s.column) ? rs_.text(s.column) : QStringLiteral(" ");
    shell::showStored(box(s.box), v);
    first = false;
  }
  showExtras(rs_);
  if (layout_.showClearsMessage) lblMsg->clear();
}

QString RecordForm::extraValue(const QString&) const { return QString(); }
void RecordForm::showExtras(const data::Snapshot&) {}

void RecordForm::dcmdNew() {
  // The id box, if it is among the boxes, ends empty, while every other box holds a single blank.
  for (const BoxSpec& s : layout_.boxes) box(s.box)->setText(QStringLiteral(" "));
  idBox()->clear();
}

// Gives one value per column of the table, in the table's column order. The first box bound to a
// column supplies its text; a column with no box takes extraValue, which here is an empty string.
QStringList RecordForm::recordValues() const {
  QStringList values;
  for (const QString& column : layout_.table->columns) {
    QString v;
    bool boxed = false;
    for (const BoxSpec& s : layout_.boxes)
      if (s.column == column) {
        v = box(s.box)->text();
        boxed = true;
        break;
      }
    values << (boxed ? v : extraValue(column));
  }
  return values;
}

// rs_ ends on the first row even when the row just written is another one, so the boxes and the
// cursor can show different rows.
void RecordForm::reread() {
  rs_ = data::partnerRows(*layout_.table);
  rs_.moveFirst();
}

void RecordForm::showFirstOrBlank() {
  if (!rs_.empty()) {
    rs_.moveFirst();
    QueryTxt();
    return;
  }
  dcmdNew();
  if (layout_.showClearsMessage) lblMsg->clear();
}

// The search always starts from the first row. On a miss the cursor goes back to where it was, so
// it stays on the row the boxes show.
bool RecordForm::locate(const QString& id) {
  const int was = rs_.position();
  rs_.moveFirst();
  if (rs_.find(layout_.table->idColumn(), id)) return true;
  rs_.moveTo(was);
  return false;
}

void RecordForm::cmdFirst_Click() {
  if (rs_.empty()) return;
  rs_.moveFirst();
  QueryTxt();
}

void RecordForm::cmdBack_Click() {
  if (rs_.empty()) return;
  // Stepping back from the first row lands before it, so the cursor is put back on the first row.
  rs_.movePrevious();
  if (rs_.bof()) rs_.moveFirst();
  QueryTxt();
}

void RecordForm::cmdNext_Click() {
  if (rs_.empty()) return;
  rs_.moveNext();
  // Stepping past the last row is undone in the same way.
  if (rs_.eof()) rs_.moveLast();
  QueryTxt();
}

void RecordForm::cmdLast_Click() {
  if (rs_.empty()) return;
  rs_.moveLast();
  QueryTxt();
}

void RecordForm::cmdNew_Click() {
  dcmdNew();
  // afterNew runs after the boxes are blanked, and only then does the id box take focus with the
  // caret at its end.
  afterNew();
  idBox()->setFocus();
  idBox()->end(false);
}

void RecordForm::cmdInsert_Click() {
  data::InsertOutcome outcome = data::InsertOutcome::Inserted;
  try {
    outcome = data::insertPartner(*layout_.table, recordValues());
  } catch (const data::DbError& e) {
    // Nothing was written; the boxes keep what the user typed.
    tell(data::notSavedText(
        e, shell::L(QStringLiteral("ยังไม่ได้เพิ่มข้อมูลนี้: "), QStringLiteral("The record was not inserted: ")),
        shell::L(QStringLiteral("ข้อมูลยังอยู่บนหน้าจอ โปรดกดเพิ่มอีกครั้ง"),
                 QStringLiteral("It stays on the screen; please press Insert again.")),
        shell::lang()));
    return;
  }
  // The snapshot is read again only after a real insert; if that read fails, the boxes keep what
  // was typed.
  if (outcome == data::InsertOutcome::Inserted && !data::tellOnFailure([&] { reread(); })) return;
  if (outcome != data::InsertOutcome::Inserted) {
    // The boxes keep what the user typed, so the id can be changed and Insert pressed again.
    tell(shell::L(layout_.changeIdThai, layout_.changeIdEnglish));
    return;
  }
  // The boxes are blanked only after afterInsert has run, so that hook still sees the inserted
  // values.
  if (layout_.insertClearsCaption) setWindowTitle(QString());
  afterInsert();
  dcmdNew();
}

void RecordForm::cmdUpdate_Click() {
  int updated = 0;
  // The snapshot is read again only when a row changed; an update that matches no id leaves rs_ as
  // it was.
  if (!data::tellOnFailure([&] {
        updated = data::updatePartner(*layout_.table, recordValues());
        if (updated != 0) reread();
      }))
    return;
  if (updated == 0) {
    tell(shell::L(layout_.notFoundThai, layout_.notFoundEnglish));
    return;
  }
  // The boxes keep the values just written.
  lblMsg->setText(QStringLiteral("Update Data Completed"));
}

void RecordForm::cmdDel_Click() {
  const QString id = idBox()->text();
  // The prompt names the id as the box shows it, which is the id passed to deletePartner.
  if (!plat::dialogs().askYesNo(QStringLiteral("Do you Want to Delete ") + id, QString())) return;
  bool referenced = false;
  if (!data::tellOnFailure([&] {
        referenced = data::deletePartner(*layout_.table, id) == data::DeleteOutcome::Referenced;
        if (!referenced) reread();
      }))
    return;
  // A partner that other rows still refer to is kept, and the snapshot is not read again.
  if (referenced) {
    tell(shell::L(layout_.refusalThai, layout_.refusalEnglish));
    return;
  }
  showFirstOrBlank();
}

bool RecordForm::FindDat(const QString& text) {
  // The list is emptied before the read, so a failed read leaves no stale results for Find Next.
  findList_.clear();
  return data::tellOnFailure([&] { findList_ = data::partnerIdsStartingWith(*layout_.table, text); });
}

void RecordForm::cmdFind_Click() {
  // Each new search starts Find Next from the first result.
  findPos_ = 0;
  if (!FindDat(txtFind->text())) return;
  if (findList_.isEmpty() || !locate(findList_.front())) {
    // The boxes keep the record shown before.
    tell(QStringLiteral("Not Found"));
    return;
  }
  QueryTxt();
}

void RecordForm::cmdFnext_Click() {
  // Example with three ids: clicks move findPos_ from 0 to 1 and then 2, showing each id. The next
  // click takes it to 3 and shows nothing, and every later click returns here.
  if (findPos_ >= findList_.size()) return;
  ++findPos_;
  // After the last result the display stays on it.
  if (findPos_ >= findList_.size()) return;
  // An id that locate cannot find still uses up its turn, and the display stays where it was.
  if (locate(findList_.at(findPos_))) QueryTxt();
}

void RecordForm::cmdClose_Click() { unload(); }

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return plat::Form::eventFilter(watched, event);
  auto* e = static_cast<QKeyEvent*>(event);
  auto* from = qobject_cast<QLineEdit*>(watched);
  // Key presses from anything other than a line edit pass through untouched.
  if (!from) return false;
  if (from == idBox() && idKeyDiscarded(e)) return true;
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // The first step whose source is this box decides where focus goes. If its target widget does
  // not exist, the Enter key is still consumed.
  for (const auto& step : layout_.enterChain) {
    if (step.first != from->objectName()) continue;
    auto* to = findChild<QWidget*>(step.second);
    if (!to) return true;
    to->setFocus();
    if (auto* t = qobject_cast<QLineEdit*>(to)) t->end(false);
    return true;
  }
  return false;
}

}  // namespace partners
