// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Key names of the stored settings that only the extras layer reads or writes. Keys shared with
// other layers are in settings/SettingsKeys.h.
namespace ExtrasSettingsKeys {

// The number of the tip of the day shown last (section SettingsKeys::Options).
inline const QString TipNo = QStringLiteral("TipNo");

}
