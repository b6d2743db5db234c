// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleText.h"

#include <QByteArray>

void writeText(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // One fwrite of the whole UTF-8 text; write errors go unreported and nothing is flushed.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}
