/*
 * Splits a "/"-separated path at its last "/" into the name after it or the folder before it.
 */
#include "rules/PathNames.h"

QString getfname(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    // For "a/b/c.mp3" the cut is 3, giving "c.mp3".
    return cut < 0 ? QString() : path.mid(cut + 1);
}

QString getdirname(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut + 1);
}
