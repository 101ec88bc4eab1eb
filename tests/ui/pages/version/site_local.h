#pragma once
// A local HTTP server for the update check: answers every request with the body and status
// given, and counts the requests.
#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

class site_local : public QObject {
public:
    QByteArray corps;
    int statut = 200;
    int demandes = 0;
    QTcpServer tcp;
    site_local()
    {
        tcp.listen(QHostAddress::LocalHost);
        connect(&tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = tcp.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    ++demandes;
                    s->write("HTTP/1.1 " + QByteArray::number(statut) + " X\r\nContent-Length: "
                             + QByteArray::number(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
                    s->disconnectFromHost();
                });
            }
        });
    }
};
