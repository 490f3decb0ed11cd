#include <QString>
#include <qt6/QtWidgets/QLabel>
