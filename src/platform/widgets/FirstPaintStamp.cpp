// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/FirstPaintStamp.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <ctime>

namespace {

// Watches every event until the first paint, stamps it, then takes itself away.
class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paint events sent to objects that are not widgets are passed over, so the stamp waits
        // for a widget's paint.
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            timespec now {};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stderr);
            // Removing the filter and deleting later make the stamp print only once. deleteLater
            // waits for the event loop because this object is still inside its own eventFilter
            // call.
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets every event, including the stamped paint, reach its target
        // unchanged.
        return false;
    }
};

} // namespace

void stampFirstPaintWhenAsked(QCoreApplication& app)
{
    const QByteArray asked = qgetenv("TAMECASE_FIRST_PAINT");
    // An unset variable and an empty one both read as empty. "0" is the only other value that
    // leaves stamping off.
    if (asked.isEmpty() || asked == "0")
        return;
    // The application is the watcher's parent, so it is freed with the application if no paint
    // ever arrives.
    app.installEventFilter(new FirstPaintWatcher(&app));
}
