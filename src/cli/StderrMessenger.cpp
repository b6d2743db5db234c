#include "cli/StderrMessenger.h"

#include <cstdio>

Messenger::Answer StderrMessenger::show(const QString& text, const QString&, Buttons buttons, Icon)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    const QByteArray bytes = QStringLiteral("tamecase-cli: ").toUtf8() + lines.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    return unattendedAnswer(buttons);
}
