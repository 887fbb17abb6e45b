#pragma once
// The page's typeface, the same on screen and on paper: plain Arial (served by
// a face with its metrics, see the packages' fonts).

#include <QFont>

QFont PageFont(int pixelHeight);
