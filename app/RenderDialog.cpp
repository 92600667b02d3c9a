/*
 * Lets the user choose how a video is rendered and expresses the choices as a command line,
 * leaving their check to RenderOptions::parse. options() reads the widgets and returns either the
 * parsed options or a message. The OK button closes the dialog only when it gets options, and
 * run() then calls options() once more and hands the result to RenderJob.
 */
#include "app/RenderDialog.h"

#include "app/RenderJob.h"
#include "base/widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// options() depends on this order: the first four entries are taken by index as zoom 1 to 4, the
// others are passed on as text after --size. A further zoom entry needs the limit there changed
// too.
const QStringList Sizes = {QStringLiteral("1倍"), QStringLiteral("2倍"), QStringLiteral("3倍"), QStringLiteral("4倍"),
                           QStringLiteral("1280x720"), QStringLiteral("1920x1080"), QStringLiteral("3840x2160")};

// Puts a field and its button side by side as one form row. The layout makes both children of the
// new widget, which has no parent until the form takes it in. Without margins the field lines up
// with the rows that have no button.
QWidget* withButton(QLineEdit* edit, QPushButton* button)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(button);
    return row;
}

} // namespace

// The widgets are made without a parent and get this dialog as theirs when the form layout below
// takes them in. A new field must be added to the form too, or nothing deletes it.
RenderDialog::RenderDialog(const QString& route, QWidget* parent)
    : QDialog(parent), m_output(new QLineEdit), m_route(new QLineEdit(route)), m_size(new QComboBox),
      m_fps(new QComboBox), m_timing(new QComboBox), m_seconds(new QDoubleSpinBox), m_track(new QLineEdit),
      m_until(new QSpinBox), m_alpha(new QCheckBox(QStringLiteral("背景を透過する（.mov / .webm）")))
{
    setWindowTitle(QStringLiteral("動画に書き出す"));
    setObjectName(QStringLiteral("RenderDialog"));
    m_output->setObjectName(QStringLiteral("RenderOutput"));
    m_route->setObjectName(QStringLiteral("RenderRoute"));
    m_route->setPlaceholderText(QStringLiteral("系統-区間（例 12-1）"));
    m_size->addItems(Sizes);
    m_fps->addItems({QStringLiteral("30"), QStringLiteral("60")});
    // The switch in options() goes by these positions: 0 is a fixed interval, 1 the timetable, 2 a
    // recorded track.
    m_timing->addItems({QStringLiteral("一定の間隔"), QStringLiteral("時刻表"), QStringLiteral("記録ファイル")});
    m_seconds->setRange(1, 3600);
    m_seconds->setValue(10);
    m_seconds->setSuffix(QStringLiteral(" 秒ごと"));
    // The lowest value, 0, is shown as the special text and means no limit; options() then leaves
    // --until out.
    m_until->setRange(0, 301);
    m_until->setSpecialValueText(QStringLiteral("最後の行まで"));
    auto* browse = new QPushButton(QStringLiteral("参照..."));
    auto* browseTrack = new QPushButton(QStringLiteral("参照..."));
    connect(browse, &QPushButton::clicked, this, &RenderDialog::chooseOutput);
    connect(browseTrack, &QPushButton::clicked, this, &RenderDialog::chooseTrack);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("書き出し先："), withButton(m_output, browse));
    form->addRow(QStringLiteral("系統-区間："), m_route);
    form->addRow(QStringLiteral("大きさ："), m_size);
    form->addRow(QStringLiteral("コマ数（毎秒）："), m_fps);
    form->addRow(QStringLiteral("進め方："), m_timing);
    form->addRow(QStringLiteral("間隔："), m_seconds);
    form->addRow(QStringLiteral("記録ファイル："), withButton(m_track, browseTrack));
    form->addRow(QStringLiteral("終わり："), m_until);
    form->addRow(QString(), m_alpha);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("書き出す"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // The button is not connected to accept() directly: when options() returns a message, it is
    // shown and the dialog stays open with the entries kept.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const auto chosen = options();
        if (const auto* why = std::get_if<QString>(&chosen)) {
            MessageBox::show(this, why->trimmed(), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void RenderDialog::chooseOutput()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("動画の書き出し先"), m_output->text(),
                                                      QStringLiteral("動画 (*.mp4 *.mkv *.mov *.webm)"));
    // The name is empty when the file dialog was cancelled; the path entered before then stays.
    if (!file.isEmpty())
        m_output->setText(file);
}

void RenderDialog::chooseTrack()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("記録ファイル"), m_track->text(),
                                                      QStringLiteral("記録ファイル (*.gpx *.nmea *.log *.txt)"));
    if (!file.isEmpty())
        m_track->setText(file);
}

std::variant<RenderOptions, QString> RenderDialog::options() const
{
    // The list has the shape of a full command line, program name first. It ends with --timing
    // because the switch below appends that option's value. With a.mp4, route 12-1 and the other
    // fields untouched the result is: ruvano --render a.mp4 --route 12-1 --fps 30 --timing every
    // 10 --zoom 1.
    QStringList arguments{QStringLiteral("ruvano"), QStringLiteral("--render"), m_output->text(), QStringLiteral("--route"),
                          m_route->text().trimmed(), QStringLiteral("--fps"), m_fps->currentText(), QStringLiteral("--timing")};
    switch (m_timing->currentIndex()) {
    case 1: arguments << QStringLiteral("timetable"); break;
    case 2: arguments << QStringLiteral("track") << m_track->text(); break;
    default: arguments << QStringLiteral("every") << QString::number(m_seconds->value()); break;
    }
    const int size = m_size->currentIndex();
    // Index 2, the third entry, gives --zoom 3; index 4 gives --size 1280x720.
    if (size < 4)
        arguments << QStringLiteral("--zoom") << QString::number(size + 1);
    else
        arguments << QStringLiteral("--size") << m_size->currentText();
    if (m_until->value() > 0)
        arguments << QStringLiteral("--until") << QString::number(m_until->value());
    if (m_alpha->isChecked())
        arguments << QStringLiteral("--alpha");
    // Tested before parsing, so that a missing file name gets its own message instead of going to
    // the parser as an empty argument.
    if (m_output->text().isEmpty())
        return QStringLiteral("書き出し先の動画ファイルを指定してください。");
    return RenderOptions::parse(arguments);
}

void RenderDialog::run(const QString& route, QWidget* parent)
{
    RenderDialog dialog(route, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // std::get throws if the variant holds a message. It relies on the OK handler having just got
    // options from the same entries, which cannot be edited once exec() has returned.
    RenderJob::run(std::get<RenderOptions>(dialog.options()), parent);
}
