// Headers nearly every window test includes, compiled once for all test executables.

#include "precompiled_test_core.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
