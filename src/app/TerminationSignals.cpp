// SPDX-License-Identifier: Apache-2.0
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_sockets[2] = {-1, -1}; // the handler writes into [0], the event loop reads [1]

// errno is restored because write can change it while the interrupted code may be about to read
// it.
void OnSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // One byte per signal is enough to carry its number; a failed write is ignored, since the
    // handler can do nothing about it.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &byte, 1);
    errno = saved;
}

void SetHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sockets) != 0)
        return; // without the pair the signals keep their default action
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    // The byte is read in the event loop, outside the handler, where emitting a Qt signal is
    // allowed.
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    SetHandler(SIGTERM, OnSignal);
    SetHandler(SIGHUP, OnSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (m_notifier == nullptr)
        return;
    // The default actions come back before the sockets close, so no handler writes into a closed
    // descriptor.
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGHUP, SIG_DFL);
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    // Each read takes one signal's byte; when several are pending, the notifier fires again for
    // the rest.
    if (::read(g_sockets[1], &byte, 1) == 1)
        emit received(byte);
}
