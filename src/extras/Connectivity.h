// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The connection test before an update check: true when a network link other than loopback is
// up. Asks the system's network information service where one answers, else looks at the
// network interfaces. Tests give the update check a test of their own instead.
bool isOnline();
