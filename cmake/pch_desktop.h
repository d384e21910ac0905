// Adds the Qt Widgets headers that most desktop files include.
#pragma once
#include "pch_core.h"
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
