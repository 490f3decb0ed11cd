#include "platform/char_filter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "platform/dialogs.h"
#include "platform/qt_texts.h"

namespace plat {

QValidator::State CharFilter::check(const QString& text, const QString& allowed, TextShape shape) {
  const bool number = shape == TextShape::Number || shape == TextShape::SignedNumber;
  int points = 0;
  int digits = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!allowed.contains(c)) return Invalid;
    if (!number) continue;
    if (c == '-' && shape == TextShape::SignedNumber) {
      if (i > 0) return Invalid;
    } else if (c != '.') {
      ++digits;
    } else if (points++ > 0) {
      return Invalid;
    }
  }
  return number && digits == 0 ? Intermediate : Acceptable;
}

QValidator::State CharFilter::validate(QString& input, int&) const { return check(input, allowed_, shape_); }

namespace {

// Stands before a filtered box on every road a paste takes and tells a paste its filter refuses.
// The box would refuse it alike, but silently: a validator cannot tell a paste from a key.
class PasteGuard : public QObject {
 public:
  static constexpr const char* kName = "plat_paste_guard";

  PasteGuard(QLineEdit* box, const CharFilter* filter, BoxName name, bool whole)
      : QObject(box), box_(box), filter_(filter), name_(std::move(name)), whole_(whole) {
    setObjectName(kName);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] { refused_ = false; });
  }

  bool refused() const { return refused_; }
  void forget() { refused_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The type first: while the box is destroyed it still sends events of others (a leave).
    const QEvent::Type t = e->type();
    if (watched != box_ ||
        (t != QEvent::KeyPress && t != QEvent::MouseButtonRelease && t != QEvent::Drop &&
         t != QEvent::ContextMenu) ||
        box_->isReadOnly())
      return false;
    switch (t) {
      case QEvent::KeyPress:
        // Ctrl+V, Shift+Insert: the box's own paste, at the cursor over the selection.
        if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste))
          return refusedOverSelection(clipboard());
        return false;
      case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where its press put the cursor, replacing nothing.
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
          return false;
        return refusedAt(box_->cursorPosition(), QGuiApplication::clipboard()->text(QClipboard::Selection));
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // Text moved inside the box itself is no paste.
        if (d->source() == box_ || !d->mimeData()->hasText()) return false;
        if (!refusedAt(box_->cursorPositionAt(d->position().toPoint()), d->mimeData()->text())) return false;
        d->setDropAction(Qt::IgnoreAction);
        d->ignore();
        return true;
      }
      case QEvent::ContextMenu:
        return showMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
      default:
        return false;
    }
  }

 private:
  static QString clipboard() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

  // The box's menu with its Paste checked first.
  bool showMenu(const QPoint& at) {
    QMenu* menu = box_->createStandardContextMenu();
    if (!menu) return false;
    // Its Paste is the item that runs the box's paste (connected by name in Qt's own menu).
    for (QAction* a : menu->actions()) {
      if (!disconnect(a, &QAction::triggered, box_, &QLineEdit::paste) &&
          !disconnect(a, SIGNAL(triggered(bool)), box_, SLOT(paste())))
        continue;
      connect(a, &QAction::triggered, this, [this] {
        if (!refusedOverSelection(clipboard())) box_->paste();
      });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    return true;
  }

  bool refusedOverSelection(const QString& pasted) {
    if (pasted.isEmpty()) return false;
    QString text = box_->text();
    int at = box_->cursorPosition();
    if (box_->hasSelectedText()) {
      at = box_->selectionStart();
      text.remove(at, box_->selectedText().size());
    }
    return refused(text, at, pasted);
  }

  bool refusedAt(int at, const QString& pasted) {
    if (pasted.isEmpty()) return false;
    return refused(box_->text(), at, pasted);
  }

  // Whether pasted put into text at at (cut to the box's room, as the box cuts it) is refused; when
  // it is, tells so once the event is over.
  bool refused(QString text, int at, const QString& pasted) {
    text.insert(at, pasted.left(qMax(0, box_->maxLength() - int(text.size()))));
    int pos = at;
    if (filter_->validate(text, pos) != QValidator::Invalid) return false;
    refused_ = true;
    QPointer<QLineEdit> box = box_;
    const QString word = message();
    QTimer::singleShot(0, box_, [box, word] {
      if (!box) return;
      box->setFocus();
      box->selectAll();
      dialogs().message(word);
      if (!box) return;
      box->setFocus();
      box->selectAll();
    });
    return true;
  }

  QString message() const {
    if (programLanguage() == ui::Lang::Thai)
      return name_.thai +
             (whole_ ? QStringLiteral(" รับได้เฉพาะตัวเลขจำนวนเต็ม") : QStringLiteral(" รับได้เฉพาะตัวเลข")) +
             QStringLiteral(" ข้อความที่วางจึงไม่ได้ใส่ลงไป");
    return name_.english +
           (whole_ ? QStringLiteral(" takes a whole number only") : QStringLiteral(" takes a number only")) +
           QStringLiteral(": the pasted text was not put in.");
  }

  QLineEdit* box_;
  const CharFilter* filter_;
  BoxName name_;
  bool whole_;
  bool refused_ = false;
};

PasteGuard* guardOf(const QLineEdit* box) {
  return static_cast<PasteGuard*>(
      box->findChild<QObject*>(QLatin1String(PasteGuard::kName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void filterChars(QLineEdit* box, const QString& allowed, TextShape shape, const BoxName& name) {
  auto* filter = new CharFilter(allowed, box, shape);
  box->setValidator(filter);
  new PasteGuard(box, filter, name, !allowed.contains(QLatin1Char('.')));
}

bool pasteRefused(const QLineEdit* box) {
  const PasteGuard* g = guardOf(box);
  return g && g->refused();
}

void forgetRefusedPaste(QLineEdit* box) {
  if (PasteGuard* g = guardOf(box)) g->forget();
}

bool keyPasses(int keyAscii, const QString& allowed) {
  if (keyAscii <= 26) return true;
  return allowed.contains(QChar(keyAscii));
}

}  // namespace plat
