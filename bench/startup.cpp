// Time from starting the real program until both of its windows are shown, against the
// same time of a bare Qt program with two empty windows of the same sizes and titles
// (limit_two_windows), started the same way and alternating with it. All are watched
// from outside: the X server reports each window as it is mapped.
// A third program, the bare one linked with the libraries the simulator takes from
// outside Qt Widgets (limit_two_windows_linked), splits the time into what loading
// those libraries costs and what the simulator's own first frame costs.
#include "BenchRatio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

constexpr double TargetRatio = 2.0;
constexpr int TimeoutMs = 10000;
const QRegularExpression Titles(QStringLiteral("^(集中操作盤|ルヴァノ - 型番:.*)$"));

// The X server's view of the top-level windows: which of ours have been mapped.
class MapWatcher {
public:
    MapWatcher() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_utf8 = atom("UTF8_STRING");
        m_netName = atom("_NET_WM_NAME");
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    bool ok() const { return !xcb_connection_has_error(m_connection); }

    // Milliseconds on clock until two windows with our titles are mapped, or -1.
    double waitForBoth(const QElapsedTimer& clock)
    {
        QSet<xcb_window_t> shown;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (clock.elapsed() < TimeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (isOurs(map->window))
                        shown.insert(map->window);
                }
                std::free(event);
            }
            if (shown.size() >= 2)
                return double(clock.nsecsElapsed()) / 1e6;
            poll(&fd, 1, 50);
        }
        return -1;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QString title(xcb_window_t window)
    {
        const auto cookie = xcb_get_property(m_connection, 0, window, m_netName, m_utf8, 0, 256);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    }

    // A window of ours, or a window manager's frame around one.
    bool isOurs(xcb_window_t window)
    {
        if (Titles.match(title(window)).hasMatch())
            return true;
        const auto cookie = xcb_query_tree(m_connection, window);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_connection, cookie, nullptr), &std::free);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (Titles.match(title(children[i])).hasMatch())
                return true;
        return false;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_netName = XCB_ATOM_NONE;
};

// Milliseconds from starting program until both its windows are mapped, or -1.
double oneRun(MapWatcher& watcher, const QString& program, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    const double shown = watcher.waitForBoth(clock);
    process.kill();
    process.waitForFinished();
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString ruvano = bin.filePath(QStringLiteral("ruvano"));
    const QString bare = bin.filePath(QStringLiteral("limit_two_windows"));
    const QString linked = bin.filePath(QStringLiteral("limit_two_windows_linked"));
    MapWatcher watcher;
    if (!watcher.ok()) {
        std::printf("start-up: no X server\n");
        return 1;
    }
    // Each program starts in an empty folder of its own, as on a first start.
    QTemporaryDir ruvanoFolder, bareFolder, linkedFolder;
    const int rounds = Bench::quick(argc, argv) ? 8 : 30;
    bool failed = false;
    const auto run = [&](const QString& program, const QString& folder) {
        const double ms = oneRun(watcher, program, folder);
        failed = failed || ms < 0;
        return ms;
    };
    // One start of each first, so that the programs and their libraries are in the
    // page cache before anything is counted.
    run(ruvano, ruvanoFolder.path());
    run(bare, bareFolder.path());
    run(linked, linkedFolder.path());
    std::vector<double> linkedTimes;
    const Bench::Series series = Bench::alternate(
        rounds, [&] { return run(ruvano, ruvanoFolder.path()); }, [&] {
            linkedTimes.push_back(run(linked, linkedFolder.path()));
            return run(bare, bareFolder.path());
        });
    if (failed) {
        std::printf("start-up: the windows did not appear within %d ms\n", TimeoutMs);
        return 1;
    }
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    const Bench::Stats withLibraries = Bench::statsOf(linkedTimes);
    Bench::reportRatio("start-up to both windows shown", "ruvano", work, "bare Qt, two empty windows", limit,
                       work.median / limit.median, TargetRatio);
    Bench::printStats("bare Qt, ruvano's libraries", withLibraries);
    std::printf("  of which loading the libraries %.2f x the bare program, the first frame %.2f x that\n",
                withLibraries.median / limit.median, work.median / withLibraries.median);
    return 0;
}
