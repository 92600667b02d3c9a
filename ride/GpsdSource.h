#pragma once
// Positions from gpsd through its client library. A worker thread connects, watches
// the reports and hands each fix to the user-interface thread; when gpsd is absent or
// goes away it says so and tries again every few seconds, so that a daemon restarted
// mid-ride resumes it.
#include "ride/PositionSource.h"

#include <QThread>
#include <atomic>
#include <memory>

class GpsdSource : public PositionSource {
    Q_OBJECT
public:
    static constexpr int DefaultPort = 2947;
    static constexpr int RetryMs = 2000;

    GpsdSource(const QString& host, int port, QObject* parent = nullptr);
    ~GpsdSource() override;

    void start() override;
    void stop() override;

private:
    void watch();
    bool readReports(void* data);

    QString m_host;
    int m_port;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stopping = false;
};
