// A folder no pos_layer line lays out.
#include <QWidget>
