#include <QString>
#include <QtCore/../QtWidgets/QLabel>
