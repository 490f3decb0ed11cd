#include <QString>
#include <../QtWidgets/QLabel>
