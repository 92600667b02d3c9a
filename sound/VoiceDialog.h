#pragma once
// The voice adjustment dialog "音声の調節": speed, pitch, volume and intonation of the
// announcements, with a button that speaks a sample phrase with the values shown.
#include "sound/VoiceSettings.h"

#include <QDialog>

class QSlider;
class SpeechEngine;

class VoiceDialog : public QDialog {
    Q_OBJECT
public:
    VoiceDialog(SpeechEngine& engine, QWidget* owner);

    VoiceSettings chosenVoice() const;
    static QString samplePhrase();

private:
    QSlider* addSlider(const char* name, int low, int high, int value);
    void speakSample();
    void accept() override;
    void reject() override;

    SpeechEngine& m_engine;
    QSlider* m_speed = nullptr;
    QSlider* m_pitch = nullptr;
    QSlider* m_volume = nullptr;
    QSlider* m_intonation = nullptr;
};
