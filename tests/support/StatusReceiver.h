#pragma once

#include "model/Logger.h"

#include <QObject>
#include <QStringList>

// Collects the status copies of logged lines (time of day, three blanks, text)
// that the log posts while a request runs.
class StatusReceiver : public QObject {
public:
    QStringList texts;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == StatusMessageEvent::EventType)
            texts.append(static_cast<StatusMessageEvent *>(event)->St);
    }
};
