#pragma once

#include <QString>

// The text after the last "/" of path; "" when path holds no "/".
QString getfname(const QString& path);

// The text up to and including the last "/" of path; "" when path holds no "/".
QString getdirname(const QString& path);
