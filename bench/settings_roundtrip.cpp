// Saves the settings file and loads it back 500 times on the real board and options
// dialog, with every setting away from its default, and compares the median round
// trip with the target of 2 ms.
#include "base/Fonts.h"
#include "options/ConsoleLink.h"
#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 500;
constexpr double TargetMs = 2.0;

// The console's part of the file, kept as it is handed over.
class BenchConsole : public ConsoleLink {
public:
    int BacklightIndex() const override { return 1; }
    void Option4_Click(int) override {}
    void GetCtrlDataInfo(CtrlDataInfo& info) const override { info = m_info; }
    void SetCtrlDataInfo(const CtrlDataInfo& info) override { m_info = info; }
    QComboBox* CompanyList() override { return &m_companies; }
    void SetPreviewSize(int, int) override {}

private:
    CtrlDataInfo m_info{0, 1200, 800, 1, 0, 4500, 6000};
    QComboBox m_companies;
};

void fillSettings(OptionSettings& s)
{
    s.Text2 = {QStringLiteral("/home/運転士/運賃データ"), QStringLiteral("/home/運転士/放送用データ")};
    for (int i = 0; i < 11; ++i)
        if (i != 2)
            s.txtSelectSound[i] = QStringLiteral("/home/運転士/サウンド/音%1.wav").arg(i);
    s.txtSelectPanel = {QStringLiteral("/p/off.bmp"), QStringLiteral("/p/on1.bmp"), QStringLiteral("/p/on2.bmp")};
    s.Combo2 = 4;
    s.Combo3 = 2;
    s.Check3 = {1, 1, 0, 1, 0};
    s.setOption3(1, true);
    s.chkUseSeiriPrev = 1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("ruvano.in4"));

    OptionSettings settings;
    fillSettings(settings);
    Form1 board;
    BenchConsole console;
    frmOption dialog(settings, board);
    dialog.setConsole(&console);
    dialog.loadSettings();

    std::vector<double> saveMs, loadMs, totalMs;
    QElapsedTimer clock;
    for (int run = 0; run < Runs; ++run) {
        clock.start();
        mdlIniIo::SaveIni(dialog, path);
        const qint64 saved = clock.nsecsElapsed();
        mdlIniIo::LoadIni(dialog, path);
        const qint64 loaded = clock.nsecsElapsed();
        saveMs.push_back(saved / 1e6);
        loadMs.push_back((loaded - saved) / 1e6);
        totalMs.push_back(loaded / 1e6);
    }

    std::vector<double> setPropMs;
    for (int run = 0; run < Runs; ++run) {
        clock.start();
        dialog.SetProp();
        setPropMs.push_back(clock.nsecsElapsed() / 1e6);
    }

    const double roundTrip = median(totalMs);
    std::printf("settings file: %lld bytes\n", static_cast<long long>(QFileInfo(path).size()));
    std::printf("SaveIni median: %.3f ms\n", median(saveMs));
    std::printf("LoadIni median: %.3f ms, of which SetProp alone takes %.3f ms\n", median(loadMs), median(setPropMs));
    std::printf("SaveIni + LoadIni median over %d runs: %.3f ms (target under %.1f ms) %s\n", Runs, roundTrip,
                TargetMs, roundTrip < TargetMs ? "OK" : "OVER TARGET");
    return 0;
}
