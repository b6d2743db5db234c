#pragma once

#include "platform/Error.h"

#include <QString>

class QFileDevice;

// Helpers for the files the program keeps in its data folder (journal, log).
namespace DataFiles {

// The numbered error of a failed open, write or commit of file. err is errno as it stood right
// after the failure (0 when unknown, which counts as a path or file access error); the
// description is Qt's account of the failure.
Error fileError(int err, const QFileDevice& file, const QString& operation);

// Creates folder and its parents when missing.
Error makeFolder(const QString& folder);

}
