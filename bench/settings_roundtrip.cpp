// Saves the settings file and loads it back on the real board and options dialog, with
// every setting away from its default. The limit beside it, alternating: writing the
// same bytes to a new file with the same flush and rename (QSaveFile), and reading them
// back.
#include "BenchRatio.h"

#include "base/widgets/Fonts.h"
#include "options/ConsoleLink.h"
#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double TargetRatio = 1.5;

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

// The bytes written the way the settings file is written, and read back.
void writeAndReadBack(const QByteArray& bytes, const QString& path)
{
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        out.write(bytes);
    out.commit();
    QFile in(path);
    if (in.open(QIODevice::ReadOnly))
        in.readAll();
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

    mdlIniIo::SaveIni(dialog, path);
    QFile saved(path);
    const QByteArray bytes = saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    saved.close();
    const QString plainPath = dir.filePath(QStringLiteral("plain.in4"));

    const auto roundTrip = [&] {
        return Bench::timeMs([&] {
            mdlIniIo::SaveIni(dialog, path);
            mdlIniIo::LoadIni(dialog, path);
        });
    };
    const auto plain = [&] { return Bench::timeMs([&] { writeAndReadBack(bytes, plainPath); }); };
    const Bench::Series series = Bench::alternate(Bench::quick(argc, argv) ? 300 : 1500, roundTrip, plain);
    std::printf("settings file: %lld bytes\n", static_cast<long long>(bytes.size()));
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    Bench::reportRatio("settings save + load", "SaveIni + LoadIni", work, "same bytes written and read", limit,
                       work.median / limit.median, TargetRatio);
    return 0;
}
