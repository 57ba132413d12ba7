#include "Platform/UI/Qt/QtCamera.hpp"

#include "Platform/UI/Qt/VideoFrameBitmap.hpp"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

// A camera that neither starts nor fails (a stuck driver) is given up after this long.
constexpr int startTimeoutMilliseconds = 10'000;
// Medium quality: the preview is small, so the format nearest 640 x 480 (the faster on a tie).
constexpr qint64 mediumPixels = 640 * 480;

QCameraFormat mediumFormat(const QCameraDevice& device) {
    QCameraFormat best;
    qint64 bestDistance = 0;
    for (const QCameraFormat& format : device.videoFormats()) {
        const qint64 distance =
            std::abs(qint64(format.resolution().width()) * format.resolution().height() - mediumPixels);
        if (best.isNull() || distance < bestDistance ||
            (distance == bestDistance && format.maxFrameRate() > best.maxFrameRate())) {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

class QtCamera::Session {
public:
    Session() {
        m_startTimer.setSingleShot(true);
        QObject::connect(&m_startTimer, &QTimer::timeout, &m_context, [this] { stop(); });
    }

    ~Session() {
        if (m_capture) {
            QObject::disconnect(&m_capture->sink, nullptr, &m_context, nullptr);
            m_capture->session.setCamera(nullptr);
        }
    }

    void start(std::function<void(bool)> completion) {
        if (m_running) {
            answerLater(std::move(completion), true);
            return;
        }
        m_pendingStarts.push_back(std::move(completion));
        if (m_camera) {
            return; // Already opening: answered together.
        }
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) {
            stop();
            return;
        }
        m_camera = std::make_unique<QCamera>(device);
        if (const QCameraFormat format = mediumFormat(device); !format.isNull()) {
            m_camera->setCameraFormat(format);
        }
        QObject::connect(m_camera.get(), &QCamera::activeChanged, &m_context, [this](bool active) {
            if (active) {
                m_startTimer.stop();
                m_running = true;
                answerPending(true);
            } else if (m_running) {
                stop();
            }
        });
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, &m_context,
                         [this](QCamera::Error, const QString&) { stop(); });
        capture().session.setCamera(m_camera.get());
        m_startTimer.start(startTimeoutMilliseconds);
        m_camera->start();
    }

    void stop() {
        releaseCamera();
        answerPending(false);
        clearFrame();
    }

    bool isRunning() const { return m_running; }
    const Bitmap& latestFrame() const { return m_frame; }
    ChangeSignal& frames() { return m_frames; }
    QObject& context() { return m_context; }

private:
    struct Capture {
        QVideoSink sink;
        QMediaCaptureSession session;
    };

    // The multimedia backend (its libraries and threads) is loaded when the camera is first
    // started, not when the app starts.
    Capture& capture() {
        if (!m_capture) {
            m_capture = std::make_unique<Capture>();
            m_capture->session.setVideoSink(&m_capture->sink);
            // The backend emits from its streaming thread: keep only the newest frame and wake
            // the UI thread once for however many arrive before it gets there.
            QObject::connect(
                &m_capture->sink, &QVideoSink::videoFrameChanged, &m_context,
                [this](const QVideoFrame& frame) {
                    std::lock_guard lock(m_waitingMutex);
                    m_waitingFrame = frame;
                    if (!std::exchange(m_wakeQueued, true)) {
                        QMetaObject::invokeMethod(
                            &m_context, [this] { takeWaitingFrame(); }, Qt::QueuedConnection);
                    }
                },
                Qt::DirectConnection);
        }
        return *m_capture;
    }

    void releaseCamera() {
        m_startTimer.stop();
        m_running = false;
        if (m_camera) {
            QObject::disconnect(m_camera.get(), nullptr, &m_context, nullptr);
            m_camera->stop();
            m_capture->session.setCamera(nullptr);
            // Often called from the camera's own signal: it must outlive that emission.
            m_camera.release()->deleteLater();
        }
    }

    void answerPending(bool running) {
        for (auto& completion : std::exchange(m_pendingStarts, {})) {
            answerLater(std::move(completion), running);
        }
    }

    void answerLater(std::function<void(bool)> completion, bool running) {
        QMetaObject::invokeMethod(
            &m_context, [completion = std::move(completion), running] { completion(running); }, Qt::QueuedConnection);
    }

    void takeWaitingFrame() {
        QVideoFrame frame;
        {
            std::lock_guard lock(m_waitingMutex);
            frame = std::exchange(m_waitingFrame, QVideoFrame());
            m_wakeQueued = false;
        }
        if (!m_running || !frame.isValid()) {
            return;
        }
        m_frame = bitmapFromVideoFrame(frame);
        m_frames.notify();
    }

    void clearFrame() {
        {
            std::lock_guard lock(m_waitingMutex);
            m_waitingFrame = QVideoFrame();
        }
        if (!m_frame.isNull()) {
            m_frame = {};
            m_frames.notify();
        }
    }

    // Declared first so that it outlives everything that posts to it.
    QObject m_context;
    std::unique_ptr<Capture> m_capture;
    std::unique_ptr<QCamera> m_camera;
    QTimer m_startTimer;
    bool m_running = false;
    std::vector<std::function<void(bool)>> m_pendingStarts;
    Bitmap m_frame;
    ChangeSignal m_frames;

    std::mutex m_waitingMutex;
    QVideoFrame m_waitingFrame; // Guarded by m_waitingMutex; written by the backend's thread.
    bool m_wakeQueued = false;  // Guarded by m_waitingMutex.
};

QtCamera::QtCamera() : m_session(std::make_unique<Session>()) {}

QtCamera::~QtCamera() = default;

CameraAuthorization QtCamera::authorization() const {
    // No permission prompt on Linux: access is the device node's, and start() reports a refusal.
    return CameraAuthorization::authorized;
}

void QtCamera::requestAccess(std::function<void(bool granted)> answer) {
    QMetaObject::invokeMethod(
        &m_session->context(), [answer = std::move(answer)] { answer(true); }, Qt::QueuedConnection);
}

void QtCamera::start(std::function<void(bool running)> completion) {
    m_session->start(std::move(completion));
}

void QtCamera::stop() {
    m_session->stop();
}

bool QtCamera::isRunning() const {
    return m_session->isRunning();
}

Bitmap QtCamera::latestFrame() const {
    return m_session->latestFrame();
}

Subscription QtCamera::onFrame(std::function<void()> observer) {
    return m_session->frames().subscribe(std::move(observer));
}

} // namespace platform::ui
