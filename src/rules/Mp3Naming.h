#pragma once

#include <QString>

class Options;
class MP3TagEditor;

// The new stem of an MP3 row from the tag of fileName (the row's own file, as gathered):
// the template of options.txtMP3fmt chosen by which of artist and album are blank, with its
// anchors replaced; stem unchanged when there is no tag or the title is blank.
QString mp3name(const QString& stem, const QString& fileName, const Options& options, MP3TagEditor& reader);
