// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ProgramInfo {

// "Tamecase 4.0": the application title and the caption of every message box without one.
QString title();

// "4.0.6"
QString version();

// The name of the program file, which names the application of the "Options" section.
QString programFileApplication();

// The application of every other section of the settings store.
QString application();

// "org.example.tamecase.Tamecase": the reverse-DNS name of the desktop entry, the metainfo and
// the icon the installed program brings.
QString desktopId();

}
