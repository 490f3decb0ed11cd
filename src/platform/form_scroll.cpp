/*
 * Lets a form whose controls reach past its size scroll them, by moving its child widgets rather
 * than putting them in a scroll area. The FormScroll object is a child of the form, found again
 * through its object name, so a form has at most one and it goes with the form. Each resize or
 * show runs fit(), which measures the design, shows or hides the two bars and sets their ranges.
 * Moving a bar, or giving a hidden control the focus, shifts every child by the change in offset_.
 */
#include "platform/form_scroll.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace plat {

namespace {
const char* const kName = "plat_form_scroll";
}  // namespace

FormScroll::FormScroll(QWidget* form) : QObject(form), form_(form) {
  setObjectName(QLatin1String(kName));
  form->installEventFilter(this);
  // A control given the focus, by Tab, a click or the program, comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now != form_ && form_->isAncestorOf(now)) ensureVisible(now);
  });
}

void FormScroll::attach(QWidget* form) {
  // Only a form without one gets a FormScroll, so attaching twice adds nothing.
  if (!of(form)) new FormScroll(form);
}

FormScroll* FormScroll::of(const QWidget* form) {
  // nullptr when the form has no FormScroll.
  return static_cast<FormScroll*>(
      form->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
}

QScrollBar* FormScroll::horizontalBar(const QWidget* form) {
  FormScroll* s = of(form);
  return s ? s->h_ : nullptr;
}

QScrollBar* FormScroll::verticalBar(const QWidget* form) {
  FormScroll* s = of(form);
  return s ? s->v_ : nullptr;
}

bool FormScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) fit();
  return QObject::eventFilter(watched, event);
}

QSize FormScroll::needed() const {
  QSize need;
  for (QObject* o : form_->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || w->isHidden() || w == h_ || w == v_) continue;
    // Adding offset_ turns a child's current place back into its place in the design, so the
    // needed size stays the same however far the form is scrolled.
    need = need.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1) +
                           QSize(offset_.x(), offset_.y()));
  }
  return need;
}

QScrollBar* FormScroll::bar(Qt::Orientation o) {
  QScrollBar*& b = o == Qt::Horizontal ? h_ : v_;
  if (!b) {
    b = new QScrollBar(o, form_);
    b->setObjectName(o == Qt::Horizontal ? QStringLiteral("plat_form_hbar")
                                         : QStringLiteral("plat_form_vbar"));
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    connect(b, &QScrollBar::valueChanged, this, [this] {
      // While fit() sets ranges, clamped values would scroll halfway; fit() scrolls once at its
      // end instead.
      if (!fitting_)
        scrollTo(QPoint(h_ && !h_->isHidden() ? h_->value() : 0, v_ && !v_->isHidden() ? v_->value() : 0));
    });
  }
  return b;
}

void FormScroll::fit() {
  const QSize need = needed();
  const QSize have = form_->size();
  // With no visible children or a zero-sized form, the bars and offset are left as they are.
  if (need.isEmpty() || have.isEmpty()) return;
  const int ext = form_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form_);
  bool wide = need.width() > have.width();
  bool tall = need.height() > have.height();
  // One bar takes room from the other side: need 800x600 in 700x620 with a 16-pixel bar gives a
  // horizontal bar, and the height then has 604, so 600 still fits without a vertical bar.
  if (wide && !tall) tall = need.height() > have.height() - ext;
  if (tall && !wide) wide = need.width() > have.width() - ext;
  if (!wide && !tall) {
    if (h_) h_->hide();
    if (v_) v_->hide();
    scrollTo({});
    return;
  }
  const QSize view(have.width() - (tall ? ext : 0), have.height() - (wide ? ext : 0));
  fitting_ = true;
  for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    const bool on = o == Qt::Horizontal ? wide : tall;
    QScrollBar* b = on ? bar(o) : (o == Qt::Horizontal ? h_ : v_);
    if (!b) continue;
    if (!on) {
      b->hide();
      continue;
    }
    const int room = o == Qt::Horizontal ? view.width() : view.height();
    b->setRange(0, (o == Qt::Horizontal ? need.width() : need.height()) - room);
    b->setPageStep(room);
    b->setSingleStep(20);
    b->setGeometry(o == Qt::Horizontal ? QRect(0, view.height(), view.width(), ext)
                                       : QRect(view.width(), 0, ext, view.height()));
    b->show();
    b->raise();
  }
  fitting_ = false;
  scrollTo(QPoint(wide ? h_->value() : 0, tall ? v_->value() : 0));
}

void FormScroll::scrollTo(const QPoint& offset) {
  // Children move opposite to the offset: going from 0 to 100 moves each one 100 pixels left.
  const QPoint delta = offset_ - offset;
  if (delta.isNull()) return;
  offset_ = offset;
  for (QObject* o : form_->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || w == h_ || w == v_) continue;
    w->move(w->pos() + delta);
  }
}

void FormScroll::ensureVisible(QWidget* w) {
  const bool wide = h_ && h_->isVisible();
  const bool tall = v_ && v_->isVisible();
  if (!wide && !tall) return;
  // The control's place in the design, and the part of the design in view.
  const QRect r(w->mapTo(form_, QPoint(0, 0)) + offset_, w->size());
  const QRect view(offset_, QSize(tall ? v_->x() : form_->width(), wide ? h_->y() : form_->height()));
  if (wide) {
    if (r.right() > view.right())
      h_->setValue(h_->value() + qMin(r.right() - view.right(), r.left() - view.left()));
    else if (r.left() < view.left())
      h_->setValue(r.left());
  }
  if (tall) {
    if (r.bottom() > view.bottom())
      v_->setValue(v_->value() + qMin(r.bottom() - view.bottom(), r.top() - view.top()));
    else if (r.top() < view.top())
      v_->setValue(r.top());
  }
}

}  // namespace plat
