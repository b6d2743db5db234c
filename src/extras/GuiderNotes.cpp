// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/GuiderNotes.h"

#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace GuiderNotes {

// Maps a note number to its title and text, with line breaks in the text written as CR LF. A
// number matching none of the named notes gives an empty Note.
Note note(int number)
{
    switch (number) {
    case AdvancedMode:
        return { QStringLiteral("Advanced Mode"),
            QStringLiteral(
                "Enabling advanced options will actually RENAME your files to improve readibility. "
                "This means, that apart from the filename case, the filename itself will be "
                "modified. Proceed only if you are sure you will not modify any critical files.") };
    case AutoSerial:
        return { QStringLiteral("AutoSerial Filename Renaming"),
            QStringLiteral(
                "This option will automatically generate serial filenames, with a suffix/prefix if "
                "you wish, in a single or nested folder path. It is recommended that you enable the "
                "'AutoSuggest' option, which will analyze the folder contents to automatically "
                "suggest a filename for the series, in EACH new folder.\r\n\r\n"
                "NOTE: Original filenames will be modified.") };
    case Mp3Renaming:
        return { QStringLiteral("MP3 File Renaming"),
            QStringLiteral(
                "Enabling this option will make Tamecase extract any textual information about the "
                "MP3 song from WITHIN the file. This will be used to generate more logical "
                "filenames. As mentioned already, the information from within the file is used, "
                "and NOT from the previous filename.\r\n\r\n"
                "NOTE:Original filename of MP3 files may be overwritten.") };
    case JobAssessPane:
        return { QStringLiteral("Job Assess Pane"),
            QStringLiteral("To select the files you want to rename, click the 'Display Files' button.\r\n\r\n"
                           "The pane you just clicked is meant to help you quickly decide if the selected "
                           "folder contains the files you need to rename.\r\n\r\n"
                           "It does not show files of nested sub-directories, and so, may not show all the "
                           "files that will be actually renamed.\r\n"
                           "Do not select the files you need to rename here.") };
    case LogSizeCheck:
        return { QStringLiteral("Disable Log Size Check"),
            QStringLiteral("Logfile size check is disabled. Doing so may generate big log files, which may "
                           "consume disk space.\r\n\r\n"
                           "Disable it only, if you are not short on disk space.") };
    // Every number that is not one of the five named notes ends here.
    default:
        return {};
    }
}

// A note counts as hidden only when its entry reads exactly "1"; any other text, such as "0",
// leaves it shown. The entry lies in the HideTips section of the application's settings, under the
// number in decimal (note 3 under key "3").
bool isHidden(const SettingsStore& store, int number)
{
    return store.get(ProgramInfo::application(), SettingsKeys::HideTips, QString::number(number))
        == QLatin1String("1");
}

// Writes "1" at the same place isHidden reads, so the note stays hidden until resetAll.
void hide(SettingsStore& store, int number)
{
    store.save(
        ProgramInfo::application(), SettingsKeys::HideTips, QString::number(number), QStringLiteral("1"));
}

void resetAll(SettingsStore& store)
{
    // The whole HideTips section is removed in one call rather than note by note, so every note
    // hidden through hide() reads as shown again afterwards.
    store.remove(ProgramInfo::application(), SettingsKeys::HideTips);
}

}
