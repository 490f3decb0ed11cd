#include <QString>
#include <QtOpenGLWidgets/QOpenGLWidget>
