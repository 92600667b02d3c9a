#include "sound/SoundChannel.h"

#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>
#include <SDL_mixer.h>

SoundChannel::SoundChannel(int mixerChannel)
    : m_mixerChannel(mixerChannel)
{
}

SoundChannel::~SoundChannel()
{
    close();
}

void SoundChannel::close()
{
    if (m_chunk) {
        Mix_HaltChannel(m_mixerChannel);
        Mix_FreeChunk(m_chunk);
        m_chunk = nullptr;
    }
    m_file.clear();
    m_stamp = {};
    m_rendering = 0;
}

bool SoundChannel::isBusy() const
{
    return m_rendering != 0 || (m_chunk && Mix_Playing(m_mixerChannel) != 0);
}

void SoundChannel::play(const QString& file, SoundDecoder::SoundType type)
{
    const QDateTime stamp = QFileInfo(file).lastModified();
    if (replay(file, stamp))
        return;
    close();
    if (type == SoundDecoder::SoundType::Unsupported || !AudioDevice::ensureOpen())
        return;
    m_file = file;
    m_stamp = stamp;
    if (type == SoundDecoder::SoundType::Midi) {
        renderMidi(file);
        return;
    }
    start(SoundDecoder::decode(file, type));
}

bool SoundChannel::replay(const QString& file, const QDateTime& stamp)
{
    if (!m_chunk || m_file != file || m_stamp != stamp)
        return false;
    Mix_HaltChannel(m_mixerChannel);
    Mix_PlayChannel(m_mixerChannel, m_chunk, 0);
    return true;
}

void SoundChannel::renderMidi(const QString& file)
{
    if (!MidiRenderer::isMidiFile(file)) {
        close();
        return;
    }
    const std::uint64_t request = ++m_requests;
    const int rate = AudioDevice::sampleRate();
    m_rendering = request;
    QThreadPool::globalInstance()->start([this, request, file, rate] {
        const QByteArray image = MidiRenderer::renderToWav(file, rate);
        // The channels live as long as the program; at its end the result is dropped.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [this, request, image] { onRendered(request, image); }, Qt::QueuedConnection);
    });
}

void SoundChannel::onRendered(std::uint64_t request, const QByteArray& wavImage)
{
    if (request != m_rendering)
        return;
    m_rendering = 0;
    start(AudioDevice::loadChunk(wavImage));
}

void SoundChannel::start(Mix_Chunk* chunk)
{
    if (!chunk) {
        close();
        return;
    }
    m_chunk = chunk;
    Mix_PlayChannel(m_mixerChannel, m_chunk, 0);
}
