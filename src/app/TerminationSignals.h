// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a logout, a shutdown, `kill`) as a Qt signal in the event loop. The signal
// handler only writes the signal's number into a socket pair, which the event loop reads (the
// self-pipe method), so that everything else runs outside the handler. One object at a time;
// destroying it restores the default handlers.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // signalNumber is SIGTERM or SIGHUP.
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
