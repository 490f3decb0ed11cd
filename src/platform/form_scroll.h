#pragma once
// A window smaller than its controls need (a maximized window on a small client area, a window of
// its own on a small screen) keeps them at their design places, moved together under scroll bars
// of its own at its right and bottom edges. The bars take no focus and the wheel only over
// themselves, so the arrow keys, the Page keys and the wheel stay with the controls; a control
// given the focus is scrolled into view. Where the window is as large as its controls need, it has
// no bars and nothing moves.
#include <QObject>
#include <QPoint>
#include <QSize>

class QScrollBar;
class QWidget;

namespace plat {

class FormScroll : public QObject {
 public:
  // Gives form its scroll bars, once; they show whenever the form is smaller than its controls.
  static void attach(QWidget* form);
  // The bars of form, nullptr when it has none (yet); the tests read what they reach.
  static QScrollBar* horizontalBar(const QWidget* form);
  static QScrollBar* verticalBar(const QWidget* form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FormScroll(QWidget* form);
  static FormScroll* of(const QWidget* form);
  // The extent of the form's shown controls at their design places.
  QSize needed() const;
  // Shows or hides the bars for the form's size now.
  void fit();
  // Moves the controls so that offset of the design is at the form's top left.
  void scrollTo(const QPoint& offset);
  // Scrolls so w, a control of the form, is in view.
  void ensureVisible(QWidget* w);
  QScrollBar* bar(Qt::Orientation o);

  QWidget* form_;
  QScrollBar* h_ = nullptr;
  QScrollBar* v_ = nullptr;
  QPoint offset_;
  bool fitting_ = false;
};

}  // namespace plat
