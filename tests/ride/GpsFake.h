#pragma once
// gpsfake (Debian's gpsd-clients) playing an NMEA log to a private gpsd, for the tests
// that ride on positions from a real gpsd.
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

inline int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// gpsfake playing an NMEA log once to a gpsd of its own on port, which ends with the
// log. Its control socket goes in a private folder.
struct GpsFake {
    QTemporaryDir folder;
    QProcess process;
    int port = freePort();

    // The log's first fix is played PreambleFixes times before the log: the ride, which
    // connects again every GpsdSource::RetryMs while gpsd is not up yet, hears the log
    // from its start.
    static constexpr int PreambleFixes = 300;

    bool start(const QString& log)
    {
        const QString played = withPreamble(log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), folder.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // 10 ms between sentences (a fix of RMC and GGA every 20 ms); gpsd goes a second
        // after the log's end.
        process.start(QStringLiteral("gpsfake"), {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-W"),
                                                  QStringLiteral("1"), QStringLiteral("-P"), QString::number(port),
                                                  QStringLiteral("-c"), QStringLiteral("0.01"), played});
        return port > 0 && !played.isEmpty() && process.waitForStarted();
    }

    QString withPreamble(const QString& log)
    {
        QFile in(log);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = in.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        QByteArray first;
        for (const QByteArray& line : lines) {
            if (line.startsWith("$GPRMC") || line.startsWith("$GPGGA"))
                first += line + '\n';
            if (first.count('\n') == 2)
                break;
        }
        QFile out(folder.filePath(QStringLiteral("played.nmea")));
        if (!out.open(QIODevice::WriteOnly) || out.write(first.repeated(PreambleFixes) + bytes) < 0)
            return {};
        return out.fileName();
    }
    ~GpsFake()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();   // gpsfake stops its gpsd on the way out
        if (!process.waitForFinished(10'000))
            process.kill();
    }
};
