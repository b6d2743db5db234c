// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// A scratch folder for a test or a benchmark; it vanishes with the object. When the folder
// cannot be made (the temporary folder is full, missing or not writable), the program stops at
// once with the reason, so path() is always an absolute folder and no path built from it can
// point into the root folder or the current folder. Tests and benchmarks make their folders
// only with this.
class TestFolder {
public:
    // A new folder in the temporary folder ($TMPDIR, else /tmp).
    TestFolder()
        : TestFolder(QDir::tempPath())
    {
    }

    // A new folder inside parent, an existing folder. QDir::tempPath() is empty when $TMPDIR
    // names no folder, and QTemporaryDir would then make its folder in the root folder: an
    // empty or relative parent stops the program instead.
    explicit TestFolder(const QString& parent)
        : m_dir(madeIn(parent))
    {
        if (!m_dir.isValid() || !QFileInfo(m_dir.path()).isAbsolute())
            qFatal("cannot make a scratch folder in %s: %s", qPrintable(parent),
                qPrintable(m_dir.errorString()));
    }

    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    static QString madeIn(const QString& parent)
    {
        if (parent.isEmpty() || !QDir::isAbsolutePath(parent)
            || QDir::cleanPath(parent) == QStringLiteral("/"))
            qFatal("cannot make a scratch folder in \"%s\" (TMPDIR=\"%s\"): not a folder", qPrintable(parent),
                qgetenv("TMPDIR").constData());
        const QString app = QCoreApplication::applicationName();
        return parent + u'/' + (app.isEmpty() ? QStringLiteral("test") : app) + QStringLiteral("-XXXXXX");
    }

    QTemporaryDir m_dir;
};
