/*
 * Edits a copy of the engine's voice through four integer sliders. The constructor scales the
 * current values to slider steps, and chosenVoice() scales them back for both the sample and the
 * final setting. The sample passes its values along with the phrase, and setVoice() is called only
 * on OK. Both ways of closing stop the engine first.
 */
#include "sound/VoiceDialog.h"

#include "sound/SpeechEngine.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Speed and intonation move in hundredths on their sliders; pitch and volume in whole
// half tones and decibels.
constexpr double Hundredths = 100.0;

int toSlider(double value, double scale)
{
    // Rounded, not truncated: 1.15 * 100 is slightly below 115 in floating point and a plain cast
    // would give 114.
    return int(std::lround(value * scale));
}

} // namespace

VoiceDialog::VoiceDialog(SpeechEngine& engine, QWidget* owner)
    : QDialog(owner)
    , m_engine(engine)
{
    using namespace VoiceRange;
    setWindowTitle(QStringLiteral("音声の調節"));
    setObjectName(QStringLiteral("VoiceDialog"));
    const VoiceSettings& voice = engine.voice();
    auto* form = new QFormLayout;
    m_speed = addSlider("sldSpeed", toSlider(SpeedMin, Hundredths), toSlider(SpeedMax, Hundredths),
                        toSlider(voice.speed, Hundredths));
    // Whole steps only: a stored pitch of 2.6 shows as 3, and OK then sets 3.
    m_pitch = addSlider("sldPitch", int(PitchMin), int(PitchMax), toSlider(voice.pitch, 1.0));
    m_volume = addSlider("sldVolume", int(VolumeMin), int(VolumeMax), toSlider(voice.volume, 1.0));
    m_intonation = addSlider("sldIntonation", toSlider(IntonationMin, Hundredths),
                             toSlider(IntonationMax, Hundredths), toSlider(voice.intonation, Hundredths));
    form->addRow(QStringLiteral("速さ"), m_speed);
    form->addRow(QStringLiteral("高さ"), m_pitch);
    form->addRow(QStringLiteral("音量"), m_volume);
    form->addRow(QStringLiteral("抑揚"), m_intonation);

    auto* test = new QPushButton(QStringLiteral("テスト"));
    test->setObjectName(QStringLiteral("cmdTest"));
    // Push buttons in a dialog are auto-default in Qt, so Enter with the focus here would play the
    // sample instead of going to the default button.
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &VoiceDialog::speakSample);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The action role triggers neither accepted nor rejected, so the dialog stays open while
    // samples are tried.
    buttons->addButton(test, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &VoiceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VoiceDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The slider has no parent yet; the form layout gives it to the dialog once the layouts are
// installed.
QSlider* VoiceDialog::addSlider(const char* name, int low, int high, int value)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QLatin1String(name));
    // The range comes before the value, because a new slider spans 0 to 99 and would cut a speed
    // of 150 down to 99.
    slider->setRange(low, high);
    slider->setValue(value);
    slider->setMinimumWidth(200);
    return slider;
}

VoiceSettings VoiceDialog::chosenVoice() const
{
    VoiceSettings voice;
    voice.speed = m_speed->value() / Hundredths;
    voice.pitch = m_pitch->value();
    voice.volume = m_volume->value();
    voice.intonation = m_intonation->value() / Hundredths;
    return voice;
}

QString VoiceDialog::samplePhrase()
{
    return QStringLiteral("ご乗車ありがとうございます。次は、市役所前です。");
}

void VoiceDialog::speakSample()
{
    m_engine.speak(samplePhrase(), chosenVoice());
}

void VoiceDialog::accept()
{
    m_engine.stop();
    m_engine.setVoice(chosenVoice());
    QDialog::accept();
}

void VoiceDialog::reject()
{
    // Escape and the window's close button also end up here, so they silence a running sample too.
    m_engine.stop();
    QDialog::reject();
}
