#pragma once

#include "platform/Messenger.h"

class QWidget;

// Shows messages in modal QMessageBox windows with Messenger's button sets. An empty caption
// shows the program title; CR and CR LF joints of the text become line breaks.
class QtMessenger : public Messenger {
public:
    // parent: the window the boxes are centred on; may be null and may be set later.
    explicit QtMessenger(QWidget* parent = nullptr);

    void setParent(QWidget* parent) { m_parent = parent; }

    Answer show(const QString& text, const QString& caption = QString(), Buttons buttons = Buttons::Ok,
        Icon icon = Icon::None) override;

private:
    QWidget* m_parent;
};
