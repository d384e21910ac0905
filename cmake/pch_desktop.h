// Adds the Qt headers that most desktop files include; the whole QtWidgets
// module would make every compile load a header image of several hundred MB.
#pragma once
#include "pch_core.h"
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
