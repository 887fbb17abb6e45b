#pragma once
// The page's typeface, the same on screen and on paper: plain Arial (served by
// a face with its metrics, see the packages' fonts), or the font made for early
// readers that the child chose.

#include <QFont>

QFont PageFont(int pixelHeight, const QString& family = QStringLiteral("Arial"));
