#pragma once

#include <QString>

// path without its trailing "/"s; the root "/" stays as it is.
inline QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}
