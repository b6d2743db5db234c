// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Messenger.h"

#include <functional>

class QWidget;

// Shows messages in modal QMessageBox windows with Messenger's button sets. An empty caption
// shows the program title; CR and CR LF joints of the text become line breaks.
class QtMessenger : public Messenger {
public:
    // parent: the window the boxes are centred on; may be null and may be set later.
    explicit QtMessenger(QWidget* parent = nullptr);

    void setParent(QWidget* parent) { m_parent = parent; }
    // Asked at every message for the window the box belongs to (a null answer: the parent
    // above). The window manager gives the focus back to that window when the box closes.
    void setParentFinder(std::function<QWidget*()> finder) { m_parentFinder = std::move(finder); }

    Answer show(const QString& text, const QString& caption = QString(), Buttons buttons = Buttons::Ok,
        Icon icon = Icon::None) override;

private:
    QWidget* parentNow() const;

    QWidget* m_parent;
    std::function<QWidget*()> m_parentFinder;
};
