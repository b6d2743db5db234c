/*
 * Reports each file as read and without a tag, and gives an empty name for any genre id.
 */
#include "rules/MP3TagEditor.h"

#include "platform/FileSystem.h"

MP3TagEditor::MP3TagEditor(FileSystem& fs)
    : m_fs(fs)
{
}

bool MP3TagEditor::LoadMP3(const QString&)
{
    m_tagExists = false;
    return true;
}

QString MP3TagEditor::GenraLookupByID(int)
{
    return QString();
}
