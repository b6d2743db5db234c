#pragma once

#include "platform/Error.h"

#include <QByteArray>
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

// Replaces the file at path by data atomically: on failure the old file stays as it was.
Error replace(const QString& path, const QByteArray& data);

// Appends data to the file at path, creating it when absent.
Error append(const QString& path, const QByteArray& data);

}
