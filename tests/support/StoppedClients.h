#pragma once

// Clients that each send the same first part of a request and then nothing,
// as clients that stop mid-request. A thread of their own sends the part as
// the service takes it, then watches for the service to cut them off; the
// object stops the thread and closes the connections.

#include <QByteArray>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

class StoppedClients {
public:
    // The sockets are connected, or connecting; the object owns them.
    StoppedClients(std::vector<int> sockets, QByteArray part)
        : FSockets(std::move(sockets))
        , FPart(std::move(part))
        , FSent(FSockets.size(), 0)
    {
        FWorker = std::thread([this] { Run(); });
    }
    ~StoppedClients()
    {
        FStop = true;
        FWorker.join();
        for (const int socket : FSockets)
            ::close(socket);
    }
    StoppedClients(const StoppedClients &) = delete;
    StoppedClients &operator=(const StoppedClients &) = delete;

    int Count() const { return int(FSockets.size()); }
    // How many the service has cut off so far, and when the last of them.
    int CutOff() const { return FCutOff; }
    std::chrono::steady_clock::time_point LastCutOff() const { return FLastCutOff; }

private:
    void Run()
    {
        std::vector<pollfd> entries;
        std::vector<size_t> clients;
        std::vector<bool> cut(FSockets.size(), false);
        char byte = 0;
        while (!FStop && FCutOff < Count()) {
            entries.clear();
            clients.clear();
            for (size_t i = 0; i < FSockets.size(); ++i) {
                if (cut[i])
                    continue;
                entries.push_back({FSockets[i], short(FSent[i] < FPart.size() ? POLLOUT : POLLIN), 0});
                clients.push_back(i);
            }
            if (::poll(entries.data(), nfds_t(entries.size()), 100) <= 0)
                continue;
            for (size_t e = 0; e < entries.size(); ++e) {
                if (!entries[e].revents)
                    continue;
                const size_t i = clients[e];
                ssize_t done = 0;
                if (FSent[i] < FPart.size()) {
                    done = ::send(FSockets[i], FPart.constData() + FSent[i], size_t(FPart.size() - FSent[i]),
                                  MSG_DONTWAIT | MSG_NOSIGNAL);
                    FSent[i] += done > 0 ? done : 0;
                } else {
                    done = ::recv(FSockets[i], &byte, 1, MSG_DONTWAIT);
                }
                if (done == 0 || (done < 0 && errno != EAGAIN && errno != EINTR)) {
                    cut[i] = true;
                    FLastCutOff = std::chrono::steady_clock::now();
                    ++FCutOff;
                }
            }
        }
    }

    std::vector<int> FSockets;
    QByteArray FPart;
    std::vector<qsizetype> FSent;
    std::atomic<bool> FStop = false;
    std::atomic<int> FCutOff = 0;
    std::atomic<std::chrono::steady_clock::time_point> FLastCutOff{};
    std::thread FWorker;
};
