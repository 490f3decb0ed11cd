// A window of the reports layer.
#include <QWidget>
