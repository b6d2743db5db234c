// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CaseMapping.h"

#include "platform/Characters.h"

namespace CaseMapping {

QString mapAll(const QString& text, Mapping mapping)
{
    // Text already in the wanted case (an extension, most often) is given back as it is.
    qsizetype from = 0;
    while (from < text.size()) {
        const char32_t c = Characters::codePointAt(text, from);
        if (mapped(c, mapping) != c)
            break;
        from += Characters::unitsAt(text, from);
    }
    if (from == text.size())
        return text;
    TextWriter out(text.size());
    for (qsizetype i = 0; i < from; ++i)
        out.put(text[i].unicode());
    for (qsizetype i = from; i < text.size(); i += Characters::unitsAt(text, i))
        out.put(mapped(Characters::codePointAt(text, i), mapping));
    return out.take();
}

}
